// The page around the program: a terminal that behaves as a console, a run
// of the program at a time, and what is shown after a run (its exit
// status, a failure's explanation, the sky dial with the day's path, run
// again, copy the session); earlier sessions stay readable below. Beside
// the terminal the page notes what the program did with an answer where a
// user may not expect it, and a screen reader hears every event once, in
// the order the page shows it.
(function () {
  'use strict';

  const COLUMNS = 80;
  const ROWS = 24;
  const LARGEST_FONT = 15;
  const SMALLEST_FONT = 12;
  // The program's longest record is 50 characters after its carriage-control
  // column; with the cursor after an answer's first characters, 52 columns
  // show every record whole.
  const RECORD_COLUMNS = 52;
  const byId = (id) => document.getElementById(id);

  // A monospace font 0.6 of its size wide where there is one: 50 columns
  // at 12 px then fit a 360 px screen.
  const terminal = new Terminal({ cols: COLUMNS, rows: ROWS, scrollback: 1000, cursorBlink: true,
                                  fontSize: LARGEST_FONT, screenReaderMode: true,
                                  fontFamily: '"Liberation Mono", Cousine, "Courier New", Consolas, ' +
                                              'Menlo, "DejaVu Sans Mono", monospace' });
  terminal.open(byId('terminal'));
  const ANSWER_LABEL = 'Odpowiedź dla programu';
  terminal.textarea.setAttribute('aria-label', ANSWER_LABEL);
  // Tab is for moving between the page's controls.
  terminal.attachCustomKeyEventHandler((event) => event.key !== 'Tab');

  // The page announces the program's lines itself, in order and without
  // the decorative ones; the terminal's own region, which reads out every
  // character as it comes, would interrupt that.
  const echo = terminal.element.querySelector('.live-region');
  if (echo) {
    echo.setAttribute('aria-live', 'off');
    echo.setAttribute('aria-hidden', 'true');
  }
  // A line of dashes or asterisks only decorates: the terminal's rows as a
  // screen reader reads them leave it out.
  const decorative = (line) => /^[\s*-]*[*-][\s*-]*$/.test(line);
  const tree = terminal.element.querySelector('.xterm-accessibility-tree');
  if (tree) {
    const hide = () => {
      for (const row of tree.children) {
        const hidden = decorative(row.textContent);
        if (hidden !== row.hasAttribute('aria-hidden')) {
          if (hidden) row.setAttribute('aria-hidden', 'true');
          else row.removeAttribute('aria-hidden');
        }
      }
    };
    new MutationObserver(hide).observe(tree, { childList: true, characterData: true, subtree: true });
  }

  // The terminal's text as large as the width allows: all 80 columns at up
  // to 15 px where they fit at 12 px or more; else at least the program's
  // 52 at up to 15 px; on the narrowest screens 12 px and as many columns
  // as fit, the longer lines continuing on the next row.
  function fitTerminal() {
    const holder = byId('terminal');
    const screen = holder.querySelector('.xterm-screen');
    const box = byId('terminal-box');
    const style = (element, side) => parseFloat(getComputedStyle(element)[side]);
    // The page's width, less the terminal's padding, plus what its box
    // takes of the page's margins on a phone.
    const room = box.parentElement.clientWidth - style(holder, 'paddingLeft') - style(holder, 'paddingRight') -
                 style(box, 'marginLeft') - style(box, 'marginRight');
    const cell = screen.offsetWidth / terminal.cols / terminal.options.fontSize;
    const fits = (columns) => Math.floor(room / (columns * cell));
    let size;
    let columns;
    if (fits(COLUMNS) >= SMALLEST_FONT) {
      size = Math.min(LARGEST_FONT, fits(COLUMNS));
      columns = COLUMNS;
    } else if (fits(RECORD_COLUMNS) >= SMALLEST_FONT) {
      size = Math.min(LARGEST_FONT, fits(RECORD_COLUMNS));
      columns = Math.min(COLUMNS, Math.floor(room / (size * cell)));
    } else {
      size = SMALLEST_FONT;
      columns = Math.max(20, Math.floor(room / (size * cell)));
    }
    if (size !== terminal.options.fontSize) terminal.options.fontSize = size;
    if (columns !== terminal.cols) terminal.resize(columns, ROWS);
  }
  fitTerminal();
  window.addEventListener('resize', fitTerminal);

  // The moment now in universal time, as the questions want it.
  function showNow() {
    const now = new Date();
    const two = (n) => String(n).padStart(2, '0');
    byId('now').textContent = 'rok ' + now.getUTCFullYear() + ', miesiąc ' + (now.getUTCMonth() + 1) +
      ', dzień ' + now.getUTCDate() + ', godz. ' + now.getUTCHours() + ', min ' +
      two(now.getUTCMinutes()) + ', s ' + two(now.getUTCSeconds());
  }
  showNow();
  setInterval(showNow, 1000);

  const runs = [];
  let run = null;
  // A run the page still serves: the latest, and not being replaced.
  const current = (mine) => mine === run && !mine.left;

  // One announcement a screen reader hears, after the ones before it.
  function announce(text) {
    if (!text) return;
    const said = document.createElement('p');
    said.textContent = text;
    byId('announcements').append(said);
  }

  // The screen as text: every line the terminal holds, scrolled-off ones
  // first, a line that a narrow terminal continued on the next row made
  // whole again, without trailing blanks or trailing empty lines.
  function screenRows() {
    const buffer = terminal.buffer.active;
    const rows = [];
    for (let i = 0; i < buffer.length; ++i) {
      const line = buffer.getLine(i);
      if (line.isWrapped && rows.length > 0) rows[rows.length - 1] += line.translateToString();
      else rows.push(line.translateToString());
    }
    for (let i = 0; i < rows.length; ++i) rows[i] = rows[i].trimEnd();
    while (rows.length > 0 && rows[rows.length - 1] === '') rows.pop();
    return rows;
  }

  // The answers the program has stored so far, from its own module: the
  // values in the order of its questions, and how many there are.
  function storedAnswers(mine) {
    const m = mine.module;
    // The program writes its banner before it reads: its exports are there
    // by the first time the page asks.
    if (mine.answersAt === null) mine.answersAt = m._HELIO_Answered() >> 2;
    const at = mine.answersAt;
    const count = m.HEAP32[at + 8];
    return { values: Array.from(m.HEAPF32.subarray(at, at + count)), count };
  }

  function answersObject(values) {
    const [latitude, longitude, year, month, day, hour, minutes, seconds] = values;
    return { latitude, longitude, year, month, day, hour, minutes, seconds };
  }

  // A stored float as short as it can be written and still be read back
  // to the same float.
  function valueText(value) {
    for (let digits = 1; digits < 10; ++digits) {
      const shorter = Number(value.toPrecision(digits));
      if (Math.fround(shorter) === value) return String(shorter);
    }
    return String(value);
  }

  // The line that answered a question: the last one with anything on it
  // that the program read while it waited for that answer.
  function answeringLine(mine, question) {
    const bytes = mine.reads.filter((read) => read.question === question).flatMap((read) => read.got);
    const lines = new TextDecoder('latin1').decode(new Uint8Array(bytes)).split(/\r?\n/)
      .filter((line) => line.trim() !== '');
    return lines.length > 0 ? lines[lines.length - 1] : '';
  }

  // What the page says of an answer the program took otherwise than its
  // user may have meant; the program reads what it reads, and goes on.
  function notesOf(mine, question, values) {
    const notes = [];
    const line = answeringLine(mine, question).trim();
    const value = valueText(values[question]);
    // A comma between the digits of what reads as one number, as a Polish
    // decimal comma is written.
    const decimalComma = /^([+-]?\d+),(\d+)(?=$|[\s/])/.exec(line);
    if (decimalComma) {
      notes.push('Przecinek oddziela wartości: program wczytał ' + value +
                 '. Ułamek pisz z kropką: ' + decimalComma[1] + '.' + decimalComma[2]);
    } else if (!/^['"(]/.test(line)) {
      // After the first value and its separators, anything but a slash
      // (which ends the line's values) is more than the question took.
      const split = /^([^\s,/]*)[\s,]+([^\s,/].*)$/.exec(line);
      if (split) {
        notes.push('W wierszu było więcej, niż przyjmuje jedno pytanie: program wczytał ' + value +
                   ', a resztę wiersza („' + split[2] + '”) pominął. Na każde pytanie ' +
                   'odpowiada się w osobnym wierszu.');
      }
    }
    if (question === 0 && !(Math.abs(values[0]) <= 90)) {
      notes.push('Szerokość geograficzna ' + value + ' leży poza przedziałem od −90 do 90: ' +
                 'program liczy mimo to.');
    }
    const [year, month, day] = values.slice(2, 5);
    const monthSelects = Number.isInteger(month) && month >= 1 && month <= 12;
    if (question === 3 && !monthSelects) {
      notes.push('Miesiąc ' + value + ' nie wybiera żadnego miesiąca: program liczy mimo to.');
    }
    // February as the program counts it: 29 days in every fourth year.
    const lengths = [31, year % 4 === 0 ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31];
    const daySelects = Number.isInteger(day) && day >= 1 && day <= lengths[month - 1];
    if (question === 4 && monthSelects && !daySelects) {
      notes.push('Dzień ' + value + ' nie wybiera żadnej daty w tym miesiącu: program liczy mimo to.');
    }
    return notes;
  }

  function listItem(text, kind) {
    const item = document.createElement('li');
    item.textContent = text;
    if (kind) item.className = kind;
    return item;
  }

  // What the program wrote, line by line: the banner's words, each
  // question, and before each question what the page has to say of the
  // answer before it and, at the hour, what Polish time is in UT.
  function wrote(mine, stream, bytes) {
    if (!current(mine) || stream === 2) return;
    const { values, count } = storedAnswers(mine);
    for (let question = mine.noted; question < count; ++question) {
      for (const note of notesOf(mine, question, values)) {
        byId('notes').append(listItem(note, 'note'));
        announce(note);
      }
    }
    mine.noted = count;
    mine.pending += HelioHost.text([bytes]);
    const lines = mine.pending.split('\r\n');
    mine.pending = lines.pop();
    for (const line of lines) {
      if (decorative(line) || line.trim() === '') continue;
      if (/^ Podaj /.test(line)) {
        if (mine.banner.length > 0) announce(mine.banner.join('. '));
        mine.banner = [];
        mine.question = line.trim();
        announce(mine.question);
        if (count === 5) {
          const help = HelioDay.hourHelpOf(answersObject(values));
          if (help) {
            byId('notes').append(listItem(help, 'help'));
            announce(help);
          }
        }
      } else if (mine.question === null) {
        mine.banner.push(line.trim().replace(/\s+/g, ' '));
      } else {
        mine.after.push(line.trim());
      }
    }
  }

  // A number the program printed, in Polish prose: a leading zero, a
  // decimal comma and a minus sign.
  function prose(field) {
    return HelioDay.prose(field.replace(/^(-?)\./, '$10.'));
  }

  function captionOf(angles) {
    const place = angles.elevation >= 0 ? 'nad horyzontem' : 'pod horyzontem';
    return 'Słońce ' + place + ': wysokość ' + prose(angles.shown[0]) + '°, azymut ' +
           prose(angles.shown[1]) + '° (liczony od północy przez wschód).';
  }

  function drawDial(angles) {
    const dial = byId('dial');
    HelioDial.drawSky(dial);
    HelioDial.drawSun(dial, angles);
    dial.hidden = false;
    byId('dial-caption').textContent = captionOf(angles);
  }

  // The day's path and times from the answers the program stored, when
  // the page's computation gives, at the answered moment, exactly the
  // printed result. Nothing of it reaches a page that a new run has taken.
  async function drawDay(mine, angles) {
    const times = byId('day-times');
    const sentence = (line) => (/[.:]$/.test(line) ? line : line + '.');
    const told = (lines) => announce([captionOf(angles)].concat(lines).map(sentence).join(' '));
    const said = (text) => {
      if (!current(mine)) return;  // the page has left this run meanwhile
      times.replaceChildren(listItem(text));
      mine.day = { drawn: false, said: text };
      told([text]);
    };
    const { values, count } = storedAnswers(mine);
    if (count < 8) return said('Drogi Słońca nie narysowano: program nie zapamiętał wszystkich odpowiedzi.');
    const answers = answersObject(values);
    mine.answers = answers;
    const typed = await HelioDay.positionAt(answers);
    if (!typed || typed.record.slice(1) !== angles.line) {
      return said('Drogi Słońca nie narysowano: obliczenie wykonane na stronie nie dało tego ' +
                  'samego wyniku, który wypisał program.');
    }
    const points = await HelioDay.dayPath(answers);
    if (!points) return said('Drogi Słońca nie narysowano: obliczenie dla tego dnia kończy się błędem.');
    const found = await HelioDay.events(answers, points);
    if (!current(mine)) return;  // the page has left this run meanwhile
    const dial = byId('dial');
    HelioDial.drawSky(dial);
    HelioDial.drawPath(dial, points);
    HelioDial.drawSun(dial, angles);
    const lines = HelioDay.timesOf(found, answers);
    byId('day-heading').textContent = HelioDay.headingOf(answers);
    times.replaceChildren(...lines.map((line) => listItem(line)));
    mine.day = { drawn: true, points, lines, events: found.events };
    told([HelioDay.headingOf(answers)].concat(lines));
  }

  // The terminal draws what it is given a moment later; the run is done once
  // it has drawn everything the program wrote. The focus stays where it is.
  function finished(mine, status) {
    if (mine.left) return;
    mine.exited = status;
    terminal.write('', () => shown(mine, status));
  }

  function shown(mine, status) {
    if (!mine.left) mine.screen = screenRows();
    mine.status = status;
    if (!current(mine)) return;  // the page is starting another run meanwhile
    wrote(mine, 1, new Uint8Array(0));  // what the last answer calls for
    const statusText = (status === 0
      ? 'Program zakończył działanie, kod wyjścia 0.'
      : 'Program zakończył działanie z błędem, kod wyjścia ' + status + '.') +
      ' Aby zacząć od nowa, wybierz „Uruchom ponownie”.';
    byId('status').textContent = statusText;
    const explanation = status === 0 ? '' : HelioHost.explanationOf(mine.stderr, mine.question);
    byId('explanation').textContent = explanation;
    const report = HelioHost.reportOf(mine.stderr).lines.filter((line) => !decorative(line));
    announce(mine.after.concat(report).join(' '));
    announce(explanation);
    announce(statusText);
    terminal.textarea.setAttribute('aria-label', 'Program zakończył działanie i nie czyta już ' +
                                   'odpowiedzi; „Uruchom ponownie” zaczyna go od nowa (klawisz Tab)');
    terminal.textarea.readOnly = true;
    const angles = status === 0 ? HelioHost.printedAngles(mine.stdout) : null;
    if (angles) {
      drawDial(angles);
      drawDay(mine, angles);
    } else {
      byId('dial-caption').textContent = status === 0 ? 'Wyniku nie da się narysować.' : '';
    }
    mine.angles = angles;
    byId('restart').disabled = true;
    byId('again').disabled = false;
    byId('copy').disabled = false;
  }

  // The session before stays readable under "Poprzednie sesje".
  function keepSession(mine) {
    const rows = mine.screen || screenRows();
    if (rows.length === 0) return;
    const text = document.createElement('pre');
    text.textContent = rows.join('\n');
    const item = document.createElement('li');
    item.append(text);
    byId('sessions').prepend(item);
    byId('history').hidden = false;
  }

  // A new run: the one before, if it still waits, is left where it waits
  // and takes nothing more from the page. The terminal starts afresh once it
  // has drawn everything the run before wrote.
  function start() {
    if (run) {
      if (run.left) return;  // already being replaced
      run.left = true;  // a program still waiting is left where it waits
    }
    const before = run;
    terminal.write('', () => begin(before));
  }

  function begin(before) {
    if (before) keepSession(before);
    terminal.reset();
    byId('dial').hidden = true;  // each drawing starts from an empty dial
    for (const id of ['dial-caption', 'copied', 'explanation', 'day-heading']) byId(id).textContent = '';
    for (const id of ['day-times', 'notes', 'announcements']) byId(id).replaceChildren();
    byId('status').textContent = 'Program działa.';
    byId('restart').disabled = false;
    byId('again').disabled = true;
    byId('copy').disabled = true;
    terminal.textarea.setAttribute('aria-label', ANSWER_LABEL);
    terminal.textarea.readOnly = false;
    const mine = { stdout: [], stderr: [], reads: [], status: null, screen: null, angles: null,
                   day: null, left: false, started: performance.now(), firstRead: null,
                   module: null, answersAt: null, noted: 0, pending: '', banner: [],
                   question: null, after: [], answers: null, reminded: false };
    mine.keyboard = new HelioKeyboard((text) => terminal.write(text));
    mine.answered = () => storedAnswers(mine).count;
    mine.wrote = (stream, bytes) => wrote(mine, stream, bytes);
    mine.module = { helioHost: HelioHost.of(mine, terminal, byId('terminal-box')),
                    onExit: (status) => finished(mine, status) };
    run = mine;
    runs.push(mine);
    HelioFinder(mine.module);
    terminal.focus();
  }

  // Typing once the program has ended reaches nothing: the page says so,
  // once a run, and where to start again.
  terminal.onData((data) => {
    if (!run || run.left) return;
    if (run.status === null) {
      run.keyboard.typed(data);
    } else if (!run.reminded) {
      run.reminded = true;
      announce('Program zakończył działanie i nie czyta już odpowiedzi. Aby zacząć od nowa, ' +
               'wybierz „Uruchom ponownie”.');
    }
  });

  // The program ends through exit(), which the runtime raises as an
  // ExitStatus once onExit has run: that is the ordinary end, not a fault.
  window.addEventListener('unhandledrejection', (event) => {
    if (event.reason && event.reason.name === 'ExitStatus') event.preventDefault();
  });
  window.addEventListener('error', (event) => {
    if (event.error && event.error.name === 'ExitStatus') event.preventDefault();
  });

  byId('again').addEventListener('click', start);
  byId('restart').addEventListener('click', start);
  byId('copy').addEventListener('click', () => {
    const text = run.screen.join('\r\n') + '\r\n';
    helioPage.copied = text;
    const said = (copied) => {
      byId('copied').textContent = copied ? 'Zapis sesji skopiowano do schowka.'
                                         : 'Nie udało się skopiować zapisu sesji.';
    };
    // Without the clipboard's interface, the browser's own copy command,
    // given the text as it stands: a text field would turn CR LF into LF.
    const fallback = () => {
      const give = (event) => {
        event.clipboardData.setData('text/plain', text);
        event.preventDefault();
      };
      document.addEventListener('copy', give);
      const copied = document.execCommand('copy');
      document.removeEventListener('copy', give);
      said(copied);
    };
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(text).then(() => said(true), fallback);
    } else {
      fallback();
    }
  });

  // What the tests read: every run so far, the screen as it is now, and the
  // dial's drawing.
  const helioPage = { runs, screen: screenRows, copied: null, horizonRadius: HelioDial.HORIZON,
                      drawDial, stored: () => storedAnswers(run), columns: () => terminal.cols };
  window.helioPage = helioPage;
  start();
})();
