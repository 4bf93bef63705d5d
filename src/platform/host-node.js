// The WebAssembly program's host under node: the process's own standard
// descriptors, as the POSIX layer has them. A page that runs the program
// sets Module.helioHost itself, and this one stays out of its way.
if (typeof process === 'object' && typeof require === 'function' && !Module['helioHost']) {
  Module['helioHost'] = (function () {
    const fs = require('fs');
    const tty = require('tty');

    // A descriptor that would block (a terminal or pipe left non-blocking
    // by whoever opened it) is asked again after a pause; so is an
    // interrupted call.
    const busy = (error) => error.code === 'EAGAIN' || error.code === 'EINTR';
    const nameOf = (error) => (typeof error.code === 'string' ? error.code : 'EIO');
    const waiter = new Int32Array(new SharedArrayBuffer(4));
    const pauseHere = (ms) => Atomics.wait(waiter, 0, 0, ms);
    let buffer = Buffer.alloc(0);

    return {
      // A terminal is a device; so is a stream whose type cannot be told
      // (fstat refuses it): only a file or pipe is redirected.
      isDevice(stream) {
        if (tty.isatty(stream)) return true;
        try {
          fs.fstatSync(stream);
          return false;
        } catch (error) {
          return true;
        }
      },

      // At once when bytes or the end are there; else a promise, which
      // asks again every 10 ms.
      read(capacity) {
        // One buffer serves every read, so that a long line passed over in
        // small requests leaves little garbage behind.
        if (buffer.length < capacity) buffer = Buffer.alloc(capacity);
        const attempt = () => {
          try {
            const count = fs.readSync(0, buffer, 0, capacity, null);
            return { bytes: buffer.subarray(0, count), error: '' };
          } catch (error) {
            // Node reports a terminal's end of input on some systems as EOF.
            if (error.code === 'EOF') return { bytes: buffer.subarray(0, 0), error: '' };
            return busy(error) ? null : { bytes: null, error: nameOf(error) };
          }
        };
        const now = attempt();
        if (now) return now;
        return new Promise((resolve) => {
          const again = () => {
            const got = attempt();
            if (got) resolve(got);
            else setTimeout(again, 10);
          };
          setTimeout(again, 10);
        });
      },

      write(stream, bytes) {
        for (;;) {
          try {
            return { count: fs.writeSync(stream, bytes, 0, bytes.length), error: '' };
          } catch (error) {
            if (!busy(error)) return { count: 0, error: nameOf(error) };
          }
          pauseHere(10);
        }
      },

      // What was typed at a terminal and not read: node has no tcflush, so
      // the rest is read away through a non-blocking opening of the same
      // terminal until none is left.
      discardTyped() {
        if (!tty.isatty(0)) return;
        let terminal = -1;
        try {
          terminal = fs.openSync('/proc/self/fd/0', fs.constants.O_RDONLY | fs.constants.O_NONBLOCK);
          const scrap = Buffer.alloc(4096);
          while (fs.readSync(terminal, scrap, 0, scrap.length, null) > 0) {}
        } catch (error) {
          // EAGAIN: nothing is left; anything else: there is nothing to do.
        }
        if (terminal >= 0) fs.closeSync(terminal);
      },
    };
  })();
}
