// The program's side of one run on the page: the host its platform layer
// talks to, and what the page reads in what the program wrote.
(function () {
  'use strict';

  function concatenated(chunks) {
    const whole = new Uint8Array(chunks.reduce((sum, chunk) => sum + chunk.length, 0));
    let at = 0;
    for (const chunk of chunks) {
      whole.set(chunk, at);
      at += chunk.length;
    }
    return whole;
  }

  const text = (chunks) => new TextDecoder('latin1').decode(concatenated(chunks));

  // The host of one run, whose keyboard is the run's own: every stream is
  // the page's console. Once the run is abandoned it reads nothing more and
  // shows nothing, as a console window that was closed.
  function of(run, terminal, holder) {
    return {
      isDevice: () => true,
      read(capacity) {
        if (run.abandoned) return new Promise(() => {});
        if (run.firstRead === null) run.firstRead = performance.now();
        const answer = run.keyboard.read(capacity);
        const note = (got) => {
          run.reads.push({ asked: capacity, got: Array.from(got.bytes) });
          return got;
        };
        return answer instanceof Promise ? answer.then(note) : note(answer);
      },
      write(stream, bytes) {
        if (!run.abandoned) {
          (stream === 2 ? run.stderr : run.stdout).push(bytes.slice());
          terminal.write(bytes);
          holder.scrollLeft = 0;  // the questions stand at the left
        }
        return { count: bytes.length, error: '' };
      },
      discardTyped() {
        run.keyboard.discard();
      },
    };
  }

  // The result line follows the heading "Kat elewacyjny oraz azymut Slonca":
  // elevation in columns 1 to 5, azimuth in 6 to 11.
  function printedAngles(stdout) {
    const lines = text(stdout).split('\r\n');
    const at = lines.indexOf('Kat elewacyjny oraz azymut Slonca');
    if (at < 0 || at + 1 >= lines.length) return null;
    const line = lines[at + 1];
    const elevation = Number(line.slice(0, 5).trim());
    const azimuth = Number(line.slice(5, 11).trim());
    if (!Number.isFinite(elevation) || !Number.isFinite(azimuth)) return null;
    return { elevation, azimuth, line, shown: [line.slice(0, 5).trim(), line.slice(5, 11).trim()] };
  }

  // A failure report's code, explained in Polish from the program's tables.
  function explanationOf(stderr) {
    const found = /run-time error ([FM]\d{4})/.exec(text(stderr));
    const known = found && window.HELIO_FAILURES[found[1]];
    return known ? 'Błąd ' + found[1] + ' („' + known.message + '”): ' + known.polish + '.' : '';
  }

  window.HelioHost = { of, printedAngles, explanationOf };
})();
