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
  // the page's console. Once the page has left the run, it reads nothing
  // more and shows nothing, as a console window that was closed. Each read
  // notes the question it answers (how many the program had stored before
  // it), and each write is told to the run's wrote(stream, bytes).
  function of(run, terminal, holder) {
    return {
      isDevice: () => true,
      read(capacity) {
        if (run.left) return new Promise(() => {});
        if (run.firstRead === null) run.firstRead = performance.now();
        const answer = run.keyboard.read(capacity);
        const question = run.answered();
        const note = (got) => {
          run.reads.push({ asked: capacity, got: Array.from(got.bytes), question });
          return got;
        };
        return answer instanceof Promise ? answer.then(note) : note(answer);
      },
      write(stream, bytes) {
        if (!run.left) {
          (stream === 2 ? run.stderr : run.stdout).push(bytes.slice());
          terminal.write(bytes);
          holder.scrollLeft = 0;  // the questions stand at the left
          run.wrote(stream, bytes);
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

  // The code of a failure report, and its lines as the program wrote them.
  function reportOf(stderr) {
    const written = text(stderr);
    const found = /run-time error ([FM]\d{4})/.exec(written);
    return { code: found ? found[1] : null,
             lines: written.split('\r\n').map((line) => line.trim()).filter((line) => line !== '') };
  }

  // A failure report's code explained in Polish from the program's tables,
  // with the page's own words where the console's do not fit a page: the
  // question it came from (or the computation after the last answer), what
  // went wrong, and what to do next.
  function explanationOf(stderr, question) {
    const { code } = reportOf(stderr);
    const known = code && window.HELIO_FAILURES[code];
    if (!known) return '';
    const where = code.startsWith('F') && question
      ? ' przy pytaniu „' + question + '”'
      : ' w obliczeniu po ostatniej odpowiedzi';
    return 'Błąd ' + code + ' („' + known.message + '”)' + where + ' – ' + (known.page || known.polish) +
           '. Wybierz „Uruchom ponownie” i odpowiedz na pytania jeszcze raz.';
  }

  window.HelioHost = { of, printedAngles, reportOf, explanationOf, text };
})();
