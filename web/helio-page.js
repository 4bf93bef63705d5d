// The page around the program: a terminal that behaves as a console, a run
// of the program at a time, and what is shown after a run (its exit
// status, a failure's explanation, the sky dial with the day's path, run
// again, copy the session); earlier sessions stay readable below.
(function () {
  'use strict';

  const COLUMNS = 80;
  const ROWS = 24;
  const LARGEST_FONT = 15;
  const SMALLEST_FONT = 7;
  const byId = (id) => document.getElementById(id);

  const terminal = new Terminal({ cols: COLUMNS, rows: ROWS, scrollback: 1000, cursorBlink: true,
                                  fontSize: LARGEST_FONT, screenReaderMode: true });
  terminal.open(byId('terminal'));
  terminal.textarea.setAttribute('aria-label', 'Odpowiedź dla programu');
  // Tab is for moving between the page's controls; a blank separates values.
  terminal.attachCustomKeyEventHandler((event) => event.key !== 'Tab');

  // The font that shows all 80 columns in the width there is.
  function fitTerminal() {
    const screen = byId('terminal').querySelector('.xterm-screen');
    const room = byId('terminal-box').parentElement.clientWidth - 12;
    const perFont = screen.offsetWidth / terminal.options.fontSize;
    const size = Math.max(SMALLEST_FONT, Math.min(LARGEST_FONT, Math.floor(room / perFont)));
    if (size !== terminal.options.fontSize) terminal.options.fontSize = size;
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

  // The screen as text: every row the terminal holds, scrolled-off ones
  // first, without trailing blanks or trailing empty rows.
  function screenRows() {
    const buffer = terminal.buffer.active;
    const rows = [];
    for (let i = 0; i < buffer.length; ++i) rows.push(buffer.getLine(i).translateToString().trimEnd());
    while (rows.length > 0 && rows[rows.length - 1] === '') rows.pop();
    return rows;
  }

  function drawDial(angles) {
    const dial = byId('dial');
    HelioDial.drawSky(dial);
    HelioDial.drawSun(dial, angles);
    dial.hidden = false;
    const place = angles.elevation >= 0 ? 'nad horyzontem' : 'pod horyzontem';
    byId('dial-caption').textContent = 'Słońce ' + place + ': wysokość ' + angles.shown[0] +
      '°, azymut ' + angles.shown[1] + '° (od północy przez wschód).';
  }

  // The day's path, when the typed answers are plain numbers and the page's
  // computation gives, at the typed moment, exactly the printed result.
  async function drawDay(mine, angles) {
    const times = byId('day-times');
    const said = (text) => { times.replaceChildren(listItem(text)); mine.day = { drawn: false, said: text }; };
    const answers = HelioDay.answersOf(mine.keyboard.lines);
    if (!answers) return said('Drogi Słońca nie narysowano: nie każda odpowiedź jest jedną zwykłą liczbą.');
    const typed = await HelioDay.positionAt(answers);
    if (!typed || typed.record.slice(1) !== angles.line) {
      return said('Drogi Słońca nie narysowano: obliczenie strony nie daje wypisanego wyniku.');
    }
    const points = await HelioDay.dayPath(answers);
    if (mine !== run) return;  // a new run has begun meanwhile
    if (!points) return said('Drogi Słońca nie narysowano: obliczenie kończy się błędem w tym dniu.');
    const dial = byId('dial');
    HelioDial.drawSky(dial);
    HelioDial.drawPath(dial, points);
    HelioDial.drawSun(dial, angles);
    const lines = HelioDay.timesOf(HelioDay.events(points));
    times.replaceChildren(...lines.map(listItem));
    mine.day = { drawn: true, points, lines };
  }

  function listItem(text) {
    const item = document.createElement('li');
    item.textContent = text;
    return item;
  }

  // The terminal draws what it is given a moment later; the run is done once
  // it has drawn everything the program wrote. The focus stays where it is.
  function finished(mine, status) {
    if (mine.abandoned) return;
    terminal.write('', () => shown(mine, status));
  }

  function shown(mine, status) {
    mine.screen = screenRows();
    byId('status').textContent = status === 0
      ? 'Program zakończył pracę, kod wyjścia 0.'
      : 'Program zakończył pracę z błędem, kod wyjścia ' + status + '.';
    byId('explanation').textContent = status === 0 ? '' : HelioHost.explanationOf(mine.stderr);
    const angles = status === 0 ? HelioHost.printedAngles(mine.stdout) : null;
    if (angles) {
      drawDial(angles);
      drawDay(mine, angles);
    } else {
      byId('dial-caption').textContent = status === 0 ? 'Wyniku nie da się narysować.' : '';
    }
    mine.angles = angles;
    mine.status = status;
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

  function start() {
    if (run) {
      if (run.status === null) run.abandoned = true;  // the program is left where it waits
      keepSession(run);
    }
    terminal.reset();
    const dial = byId('dial');
    dial.hidden = true;
    dial.replaceChildren();
    for (const id of ['dial-caption', 'copied', 'explanation']) byId(id).textContent = '';
    byId('day-times').replaceChildren();
    byId('status').textContent = 'Program działa.';
    byId('restart').disabled = false;
    byId('again').disabled = true;
    byId('copy').disabled = true;
    const mine = { stdout: [], stderr: [], reads: [], status: null, screen: null, angles: null,
                   day: null, abandoned: false, started: performance.now(), firstRead: null };
    mine.keyboard = new HelioKeyboard((text) => terminal.write(text));
    run = mine;
    runs.push(mine);
    HelioFinder({ helioHost: HelioHost.of(mine, terminal, byId('terminal-box')),
                  onExit: (status) => finished(mine, status) });
    terminal.focus();
  }

  terminal.onData((data) => {
    if (run && run.status === null) run.keyboard.typed(data);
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
                      drawDial };
  window.helioPage = helioPage;
  start();
})();
