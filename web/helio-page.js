// The page around the program: a terminal that behaves as a console, the
// host the program's platform layer talks to, and what is shown after the
// run (its exit status, the sky dial, run again, copy the session).
(function () {
  'use strict';

  const COLUMNS = 80;
  const ROWS = 24;
  const CTRL_D = '\x04';
  const CTRL_Z = '\x1a';
  const encoder = new TextEncoder();

  const terminal = new Terminal({ cols: COLUMNS, rows: ROWS, scrollback: 1000, cursorBlink: true });
  terminal.open(document.getElementById('terminal'));

  const statusLine = document.getElementById('status');
  const againButton = document.getElementById('again');
  const copyButton = document.getElementById('copy');
  const copiedLine = document.getElementById('copied');
  const dial = document.getElementById('dial');
  const dialCaption = document.getElementById('dial-caption');

  // The keyboard side of a console: what is typed echoes at once and is
  // edited on its line; Enter hands the line over with CR LF. Whole lines
  // wait in order until the program reads, and a read takes at most the
  // bytes it asks for, leaving the rest of the line for the next one.
  class Keyboard {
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
          this.handOver(encoder.encode(this.line.join('') + '\r\n'));
          this.line = [];
        } else if (character === '\x7f' || character === '\b') {
          if (this.line.length > 0) {
            const gone = this.line.pop();
            this.echo(gone === CTRL_Z ? '\b\b  \b\b' : '\b \b');
          }
        } else if (character === CTRL_D) {
          // As at a POSIX terminal: on an empty line the end of input, else
          // the line so far, without a line end.
          this.handOver(this.line.length === 0 ? null : encoder.encode(this.line.join('')));
          this.line = [];
        } else if (character === CTRL_Z) {
          this.line.push(character);
          this.echo('^Z');
        } else if (character >= ' ' || character === '\t') {
          this.line.push(character);
          this.echo(character);
        }
      }
    }

    handOver(bytes) {
      this.waiting.push(bytes);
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

  // The session's record for the tests and for copying: every byte each
  // stream carried, what each read asked for and got, and when the program
  // started and first asked for input (for the benchmark).
  let run = null;
  let keyboard = null;

  function concatenated(chunks) {
    const whole = new Uint8Array(chunks.reduce((sum, chunk) => sum + chunk.length, 0));
    let at = 0;
    for (const chunk of chunks) {
      whole.set(chunk, at);
      at += chunk.length;
    }
    return whole;
  }

  function host() {
    return {
      isDevice: () => true,  // the page is the console of every stream
      read(capacity) {
        if (run.firstRead === null) run.firstRead = performance.now();
        const answer = keyboard.read(capacity);
        const note = (got) => {
          run.reads.push({ asked: capacity, got: Array.from(got.bytes) });
          return got;
        };
        return answer instanceof Promise ? answer.then(note) : note(answer);
      },
      write(stream, bytes) {
        (stream === 2 ? run.stderr : run.stdout).push(bytes.slice());
        terminal.write(bytes);
        return { count: bytes.length, error: '' };
      },
      discardTyped() {
        keyboard.discard();
      },
    };
  }

  // The screen as text: every row the terminal holds, scrolled-off ones
  // first, without trailing blanks or trailing empty rows.
  function screenRows() {
    const buffer = terminal.buffer.active;
    const rows = [];
    for (let i = 0; i < buffer.length; ++i) rows.push(buffer.getLine(i).translateToString().trimEnd());
    while (rows.length > 0 && rows[rows.length - 1] === '') rows.pop();
    return rows;
  }

  // The result line follows the heading "Kat elewacyjny oraz azymut Slonca":
  // elevation in columns 1 to 5, azimuth in 6 to 11.
  function printedAngles(output) {
    const lines = new TextDecoder('latin1').decode(output).split('\r\n');
    const at = lines.indexOf('Kat elewacyjny oraz azymut Slonca');
    if (at < 0 || at + 1 >= lines.length) return null;
    const line = lines[at + 1];
    const elevation = Number(line.slice(0, 5).trim());
    const azimuth = Number(line.slice(5, 11).trim());
    if (!Number.isFinite(elevation) || !Number.isFinite(azimuth)) return null;
    return { elevation: elevation, azimuth: azimuth, shown: [line.slice(0, 5).trim(), line.slice(5, 11).trim()] };
  }

  // The sky seen from above: the zenith in the middle, the horizon on the
  // solid circle, the nadir on the outer one; north up, east to the right.
  // The distance from the middle is 90 degrees less the elevation.
  const HORIZON_RADIUS = 50;
  const SVG = 'http://www.w3.org/2000/svg';

  function svgElement(name, attributes, text) {
    const element = document.createElementNS(SVG, name);
    for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, String(value));
    if (text !== undefined) element.textContent = text;
    return element;
  }

  function drawDial(angles) {
    dial.replaceChildren();
    const radius = (elevation) => (HORIZON_RADIUS * (90 - elevation)) / 90;
    dial.append(svgElement('circle', { class: 'below', r: radius(-90) }));
    dial.append(svgElement('circle', { class: 'ring', r: radius(-45), 'stroke-dasharray': '3 3' }));
    dial.append(svgElement('circle', { class: 'horizon', r: radius(0) }));
    dial.append(svgElement('circle', { class: 'ring', r: radius(45) }));
    dial.append(svgElement('line', { class: 'ring', x1: 0, y1: -radius(-90), x2: 0, y2: radius(-90) }));
    dial.append(svgElement('line', { class: 'ring', x1: -radius(-90), y1: 0, x2: radius(-90), y2: 0 }));
    for (const [elevation, label] of [[45, '45°'], [0, '0°'], [-45, '−45°']]) {
      dial.append(svgElement('text', { x: 2, y: -radius(elevation) - 2 }, label));
    }
    dial.append(svgElement('text', { x: 2, y: -2 }, '90°'));
    for (const [name, x, y] of [['N', 0, -108], ['E', 110, 4], ['S', 0, 116], ['W', -110, 4]]) {
      dial.append(svgElement('text', { x: x, y: y, 'text-anchor': 'middle', 'font-weight': 'bold' }, name));
    }
    const distance = radius(angles.elevation);
    const turn = (angles.azimuth * Math.PI) / 180;
    dial.append(svgElement('circle', {
      class: 'sun', r: 6, cx: distance * Math.sin(turn), cy: -distance * Math.cos(turn),
      'data-elevation': angles.elevation, 'data-azimuth': angles.azimuth,
    }));
    dial.hidden = false;
    const place = angles.elevation >= 0 ? 'nad horyzontem' : 'pod horyzontem';
    dialCaption.textContent = 'Słońce ' + place + ': wysokość ' + angles.shown[0] +
      '°, azymut ' + angles.shown[1] + '° (od północy przez wschód).';
  }

  // The terminal draws what it is given a moment later; the run is done once
  // it has drawn everything the program wrote.
  function finished(status) {
    terminal.write('', () => shown(status));
  }

  function shown(status) {
    run.screen = screenRows();
    statusLine.textContent = status === 0
      ? 'Program zakończył pracę, kod wyjścia 0.'
      : 'Program zakończył pracę z błędem, kod wyjścia ' + status + '.';
    const angles = status === 0 ? printedAngles(concatenated(run.stdout)) : null;
    if (angles) {
      drawDial(angles);
    } else {
      dialCaption.textContent = status === 0 ? 'Wyniku nie da się narysować.' : '';
    }
    run.angles = angles;
    run.status = status;
    againButton.disabled = false;
    copyButton.disabled = false;
    againButton.focus();
  }

  function start() {
    terminal.reset();
    dial.hidden = true;
    dial.replaceChildren();
    dialCaption.textContent = '';
    copiedLine.textContent = '';
    statusLine.textContent = 'Program działa.';
    againButton.disabled = true;
    copyButton.disabled = true;
    run = { stdout: [], stderr: [], reads: [], status: null, screen: null, angles: null,
            started: performance.now(), firstRead: null };
    runs.push(run);
    keyboard = new Keyboard((text) => terminal.write(text));
    HelioFinder({ helioHost: host(), onExit: finished });
    terminal.focus();
  }

  terminal.onData((data) => {
    if (keyboard) keyboard.typed(data);
  });

  // The program ends through exit(), which the runtime raises as an
  // ExitStatus once onExit has run: that is the ordinary end, not a fault.
  window.addEventListener('unhandledrejection', (event) => {
    if (event.reason && event.reason.name === 'ExitStatus') event.preventDefault();
  });
  window.addEventListener('error', (event) => {
    if (event.error && event.error.name === 'ExitStatus') event.preventDefault();
  });

  againButton.addEventListener('click', start);
  copyButton.addEventListener('click', () => {
    const text = run.screen.join('\r\n') + '\r\n';
    helioPage.copied = text;
    const said = (copied) => {
      copiedLine.textContent = copied ? 'Zapis sesji skopiowano do schowka.'
                                      : 'Nie udało się skopiować zapisu sesji.';
    };
    const fallback = () => {
      const area = document.createElement('textarea');
      area.value = text;
      document.body.append(area);
      area.select();
      const copied = document.execCommand('copy');
      area.remove();
      said(copied);
    };
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(text).then(() => said(true), fallback);
    } else {
      fallback();
    }
  });

  // What the tests read: every run so far, and the screen as it is now.
  const runs = [];
  const helioPage = { runs: runs, screen: screenRows, copied: null, horizonRadius: HORIZON_RADIUS };
  window.helioPage = helioPage;
  start();
})();
