// The keyboard side of a console, for one run of the program: what is typed
// echoes at once and is edited on its line; Enter hands the line over with
// CR LF. Whole lines wait in order until the program reads, and a read
// takes at most the bytes it asks for, leaving the rest of the line for the
// next one.
(function () {
  'use strict';

  const CTRL_D = '\x04';
  const CTRL_Z = '\x1a';
  const encoder = new TextEncoder();

  class HelioKeyboard {
    constructor(echo) {
      this.echo = echo;
      this.line = [];       // the characters of the line being typed
      this.waiting = [];    // handed-over lines: byte arrays, or null for end of input
      this.reader = null;   // the read waiting for a line, if any
    }

    typed(data) {
      if (data.startsWith('\x1b')) return;  // cursor and function keys edit nothing here
      for (const character of data) {
        if (character === '\r') {
          this.echo('\r\n');
          this.handOver(this.line.join(''), '\r\n');
        } else if (character === '\x7f' || character === '\b') {
          if (this.line.length > 0) {
            const gone = this.line.pop();
            this.echo(gone === CTRL_Z ? '\b\b  \b\b' : '\b \b');
          }
        } else if (character === CTRL_D) {
          // As at a POSIX terminal: on an empty line the end of input, else
          // the line so far, without a line end.
          if (this.line.length === 0) {
            this.handOver(null, '');
          } else {
            this.handOver(this.line.join(''), '');
          }
        } else if (character === CTRL_Z) {
          this.line.push(character);
          this.echo('^Z');
        } else if (character >= ' ' || character === '\t') {
          this.line.push(character);
          this.echo(character);
        }
      }
    }

    // A line, or null for the end of input, with what ends it.
    handOver(text, ending) {
      this.line = [];
      this.waiting.push(text === null ? null : encoder.encode(text + ending));
      if (this.reader) {
        const reader = this.reader;
        this.reader = null;
        reader();
      }
    }

    take(capacity) {
      const next = this.waiting[0];
      if (next === null) {
        this.waiting.shift();
        return new Uint8Array(0);
      }
      const count = Math.min(capacity, next.length);
      const taken = next.slice(0, count);
      if (count === next.length) {
        this.waiting.shift();
      } else {
        this.waiting[0] = next.slice(count);
      }
      return taken;
    }

    read(capacity) {
      if (this.waiting.length > 0) return { bytes: this.take(capacity), error: '' };
      return new Promise((resolve) => {
        this.reader = () => resolve({ bytes: this.take(capacity), error: '' });
      });
    }

    discard() {
      this.waiting = [];
      this.line = [];
    }
  }

  window.HelioKeyboard = HelioKeyboard;
})();
