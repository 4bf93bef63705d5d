// The web page in a real browser: headless Chromium, offline, opens it from
// file:// (and once from a static server) and a user's keystrokes go to it
// as keyboard events. Each session's screen, bytes and exit status must be
// those of the program at a terminal, as tests/support/web_expectations.py
// gives them.
//
//   node browser.test.js PAGE TESTS_DIR ARTIFACTS_DIR
//
// PAGE is the built index.html, TESTS_DIR the project's tests/ folder, and
// the screenshot goes to ARTIFACTS_DIR. CHROMIUM names the browser
// (default /usr/bin/chromium); nothing is downloaded. BROWSER_TESTS, a
// regular expression, keeps the cases whose names it matches.
'use strict';

const assert = require('assert/strict');
const childProcess = require('child_process');
const fs = require('fs');
const http = require('http');
const path = require('path');
const { pathToFileURL } = require('url');
const { chromium } = require('playwright-core');

const [pagePath, testsDir, artifacts] = process.argv.slice(2);
if (!pagePath || !testsDir || !artifacts) {
  console.error('usage: node browser.test.js PAGE TESTS_DIR ARTIFACTS_DIR');
  process.exit(2);
}
const pageUrl = pathToFileURL(path.resolve(pagePath)).href;
const pageFolder = pathToFileURL(path.dirname(path.resolve(pagePath))).href + '/';
const expected = JSON.parse(childProcess.execFileSync(
  'python3', ['-m', 'support.web_expectations'],
  { cwd: testsDir, env: { ...process.env, PYTHONDONTWRITEBYTECODE: '1' } }).toString());

const latin1 = (numbers) => Buffer.from(numbers).toString('latin1');

// A page of its own for each case, with what it asked the network for and
// every error it raised.
async function openPage(browser, url, options = {}) {
  // From a file the page needs no network at all.
  const context = await browser.newContext({ offline: url.startsWith('file:'),
                                             timezoneId: options.timezoneId || 'Europe/Warsaw',
                                             ...(options.viewport ? { viewport: options.viewport } : {}) });
  await context.addInitScript(recordAnnouncements);
  const page = await context.newPage();
  const seen = { requests: [], errors: [] };
  page.on('request', (request) => seen.requests.push(request.url()));
  page.on('pageerror', (error) => seen.errors.push(error.message));
  await page.goto(url);
  await page.waitForFunction(() => window.helioPage && window.helioPage.runs.length > 0);
  return { page, seen, context };
}

// What a screen reader is told, in order: every text added inside a live
// region (one not switched off), with the region's id.
function recordAnnouncements() {
  window.announced = [];
  document.addEventListener('DOMContentLoaded', () => {
    const live = (node) => {
      for (let at = node; at && at.nodeType === 1; at = at.parentElement) {
        const polite = at.getAttribute('aria-live');
        if (polite === 'off') return null;
        if (polite || ['log', 'status', 'alert'].includes(at.getAttribute('role'))) return at;
      }
      return null;
    };
    new MutationObserver((changes) => {
      for (const change of changes) {
        const target = change.target.nodeType === 1 ? change.target : change.target.parentElement;
        const region = live(target);
        if (!region) continue;
        const text = change.type === 'characterData' ? change.target.textContent
          : Array.from(change.addedNodes).map((node) => node.textContent).join('');
        if (text.trim() !== '') window.announced.push({ region: region.id || region.className, text });
      }
    }).observe(document.body, { childList: true, characterData: true, subtree: true });
  });
}

async function waitForRow(page, row) {
  await page.waitForFunction((wanted) => {
    const rows = window.helioPage.screen();
    return rows.length > 0 && rows[rows.length - 1].trimEnd() === wanted;
  }, row.trimEnd(), { timeout: 10000 });
}

// Each answer a line, or a list of lines typed at the same question.
async function typeAnswers(page, answers) {
  for (let i = 0; i < answers.length; ++i) {
    await waitForRow(page, expectedQuestion(i));
    for (const line of [].concat(answers[i])) {
      await page.keyboard.type(line);
      await page.keyboard.press('Enter');
    }
  }
}

function expectedQuestion(index) {
  return expected.screen[7 + 2 * index];
}

async function finishedRun(page, index = 0) {
  await page.waitForFunction((at) => {
    const run = window.helioPage.runs[at];
    return run && run.status !== null;
  }, index, { timeout: 10000 });
  return page.evaluate((at) => {
    const run = window.helioPage.runs[at];
    const flat = (chunks) => chunks.flatMap((chunk) => Array.from(chunk));
    return { stdout: flat(run.stdout), stderr: flat(run.stderr), status: run.status,
             screen: run.screen, reads: run.reads, angles: run.angles };
  }, index);
}

function sameSession(run, name) {
  const want = expected.sessions[name];
  assert.equal(latin1(run.stdout), want.stdout, 'standard output');
  assert.equal(latin1(run.stderr), want.stderr, 'standard error');
  assert.equal(run.status, want.status, 'exit status');
  for (const read of run.reads) {
    assert.ok(read.got.length <= read.asked, 'a read took more than it asked for');
  }
}

function trimmed(rows) {
  const copy = rows.map((row) => row.trimEnd());
  while (copy.length > 0 && copy[copy.length - 1] === '') copy.pop();
  return copy;
}

const cases = [];
const test = (name, body, options = {}) => cases.push({ name, body, options });

test('the README example: the native screen, bytes and status', async ({ page, seen }) => {
  await typeAnswers(page, expected.answers);
  const run = await finishedRun(page);
  sameSession(run, 'readme');
  assert.deepEqual(trimmed(run.screen), expected.screen);
  assert.equal(run.reads.length, 8, 'one read a question');
  const outside = seen.requests.filter((url) => !url.startsWith(pageFolder));
  assert.deepEqual(outside, [], 'requests outside the page folder');
  assert.equal(await page.textContent('#status'),
               'Program zakończył działanie, kod wyjścia 0. Aby zacząć od nowa, wybierz „Uruchom ponownie”.');
  await page.screenshot({ path: path.join(artifacts, 'browser-readme.png'), fullPage: true });
});

test('ab cd: not a number, F6103', async ({ page }) => {
  await waitForRow(page, expectedQuestion(0));
  await page.keyboard.type('ab cd');
  await page.keyboard.press('Enter');
  sameSession(await finishedRun(page), 'ab cd');
  assert.match(await page.textContent('#status'),
               /^Program zakończył działanie z błędem, kod wyjścia 1\. Aby zacząć od nowa/);
});

test('a line of 140 characters: F6407, read 132 bytes at a time', async ({ page }) => {
  await waitForRow(page, expectedQuestion(0));
  await page.keyboard.type('5'.repeat(140));
  await page.keyboard.press('Enter');
  const run = await finishedRun(page);
  sameSession(run, '140 characters');
  assert.equal(run.reads[0].asked, 132);
  assert.equal(run.reads[0].got.length, 132, 'the rest of the line waits');
});

test('Ctrl-Z as the last character of a line ends the input', async ({ page }) => {
  await waitForRow(page, expectedQuestion(0));
  await page.keyboard.press('Control+Z');
  await page.keyboard.press('Enter');
  const run = await finishedRun(page);
  sameSession(run, 'Ctrl-Z');
  assert.deepEqual(run.reads[0].got, [0x1a, 0x0d, 0x0a], 'Ctrl-Z, CR, LF');
});

test('Ctrl-D on an empty line ends the input', async ({ page }) => {
  await waitForRow(page, expectedQuestion(0));
  await page.keyboard.press('Control+D');
  const run = await finishedRun(page);
  sameSession(run, 'Ctrl-D');
  assert.deepEqual(run.reads[0].got, [], 'end of input');
});

test('Backspace edits the typed line before it is sent', async ({ page }) => {
  await waitForRow(page, expectedQuestion(0));
  await page.keyboard.type('52.29');
  await page.keyboard.press('Backspace');
  await page.keyboard.type('5');
  await page.keyboard.press('Enter');
  await waitForRow(page, expectedQuestion(1));
  await page.keyboard.press('Backspace');  // nothing typed: nothing to take back
  await page.keyboard.type('21');
  await page.keyboard.press('Enter');
  await waitForRow(page, expectedQuestion(2));
  const reads = await page.evaluate(() => window.helioPage.runs[0].reads.map((r) => r.got));
  assert.deepEqual(reads.map(latin1), ['52.25\r\n', '21\r\n']);
  const rows = await page.evaluate(() => window.helioPage.screen());
  assert.deepEqual(trimmed(rows).slice(0, 11), expected.screen.slice(0, 11));
});

test('run again starts a fresh session with the same bytes', async ({ page }) => {
  await typeAnswers(page, expected.answers);
  const first = await finishedRun(page, 0);
  await page.click('#again');
  await page.waitForFunction(() => window.helioPage.runs.length === 2);
  await typeAnswers(page, expected.answers);
  const second = await finishedRun(page, 1);
  sameSession(second, 'readme');
  assert.deepEqual(second.screen, first.screen, 'the second screen starts clean');
});

test('the sky dial draws the printed elevation and azimuth', async ({ page }) => {
  await typeAnswers(page, expected.answers);
  const run = await finishedRun(page);
  assert.deepEqual(run.angles.shown, ['57.2', '216.4']);
  const sun = await page.evaluate(() => {
    const marker = document.querySelector('#dial .sun');
    return { x: Number(marker.getAttribute('cx')), y: Number(marker.getAttribute('cy')),
             hidden: document.getElementById('dial').hidden,
             horizon: window.helioPage.horizonRadius };
  });
  assert.equal(sun.hidden, false);
  // North up and east to the right: the azimuth turns from up toward right;
  // the distance from the zenith in the middle is 90 degrees less elevation.
  const azimuth = (Math.atan2(sun.x, -sun.y) * 180 / Math.PI + 360) % 360;
  const elevation = 90 - Math.hypot(sun.x, sun.y) / sun.horizon * 90;
  assert.ok(Math.abs(azimuth - 216.4) < 1e-9, 'azimuth drawn ' + azimuth);
  assert.ok(Math.abs(elevation - 57.2) < 1e-9, 'elevation drawn ' + elevation);
  assert.equal(await page.textContent('#dial-caption'),
               'Słońce nad horyzontem: wysokość 57,2°, azymut 216,4° (liczony od północy przez wschód).');
});

test('copy the session: the screen rows with CR LF', async ({ page, context }) => {
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: 'null' })
    .catch(() => {});
  await typeAnswers(page, expected.answers);
  await finishedRun(page);
  await page.click('#copy');
  await page.waitForFunction(() => window.helioPage.copied !== null);
  const copied = await page.evaluate(() => window.helioPage.copied);
  assert.equal(copied, expected.screen.join('\r\n') + '\r\n');
  await page.waitForFunction(() => document.getElementById('copied').textContent !== '');
});

// What a screen reader is given of the terminal: its rows, as text. The
// terminal renews that copy at most once a second.
async function waitForSpoken(page, text) {
  await page.waitForFunction((wanted) => {
    const rows = document.querySelectorAll('#terminal .xterm-accessibility-tree [role=listitem]');
    return Array.from(rows).some((row) => row.textContent.includes(wanted));
  }, text, { timeout: 10000 });
  return page.locator('#terminal').ariaSnapshot();
}

const announced = (page) => page.evaluate(() => window.announced);

test('a screen reader hears each question, the result and the status', async ({ page }) => {
  await waitForSpoken(page, expectedQuestion(0).trim());
  for (let i = 0; i < expected.answers.length; ++i) {
    await waitForRow(page, expectedQuestion(i));
    await page.keyboard.type(expected.answers[i]);
    await page.keyboard.press('Enter');
    if (i + 1 < expected.answers.length) await waitForSpoken(page, expectedQuestion(i + 1).trim());
  }
  await finishedRun(page);
  const terminalTree = await waitForSpoken(page, '57.2 216.4');
  assert.match(terminalTree, /57\.2 216\.4/);
  assert.match(terminalTree, /Podaj szerokosc geograficzna/);
  assert.doesNotMatch(terminalTree, /---|\*\*\*/, 'decorative rows are left out');
  await page.waitForFunction(() => window.helioPage.runs[0].day !== null, null, { timeout: 20000 });
  const tree = await page.locator('body').ariaSnapshot();
  assert.match(tree, /textbox "Program zakończył działanie i nie czyta już odpowiedzi; „Uruchom ponownie” zaczyna go od nowa \(klawisz Tab\)"/);
  assert.match(tree, /img "Słońce nad horyzontem: wysokość 57,2°, azymut 216,4°/);
  assert.match(tree, /listitem: "Wschód Słońca: 02:14 UT, w Polsce 04:14 CEST"/);
  // One announcement an event, in the order the page shows them, each once.
  const heard = await announced(page);
  assert.ok(heard.every((said) => said.region === 'announcements'), 'one live region: ' +
            JSON.stringify(heard.filter((said) => said.region !== 'announcements')));
  const texts = heard.map((said) => said.text);
  const questions = expected.screen.filter((row) => row.startsWith(' Podaj')).map((row) => row.trim());
  assert.deepEqual(texts, [
    'PROGRAM HELIO_Finder ver. 1.0. Oblicza polozenie Slonca dla czasu uniwersalnego. ' +
      'Autor: projekt HELIO_Finder. e-mail: helio-finder@example.org. https://helio-finder.example.org',
    ...questions.slice(0, 6), '21.06.2004: godzina w Polsce − 2 = UT', ...questions.slice(6),
    'Polozenie slonca: Kat elewacyjny oraz azymut Slonca 57.2 216.4 Stop - Program terminated.',
    'Program zakończył działanie, kod wyjścia 0. Aby zacząć od nowa, wybierz „Uruchom ponownie”.',
    'Słońce nad horyzontem: wysokość 57,2°, azymut 216,4° (liczony od północy przez wschód). ' +
      'Doba 21.06.2004 według czasu uniwersalnego (UT), w kolejności tej doby: ' +
      'Wschód Słońca: 02:14 UT, w Polsce 04:14 CEST. ' +
      'Górowanie: 10:38 UT, w Polsce 12:38 CEST; wysokość 61,2°. ' +
      'Zachód Słońca: 19:01 UT, w Polsce 21:01 CEST.',
  ]);
  // Typing now reaches nothing: said once, whatever is typed.
  await page.keyboard.type('12');
  await page.keyboard.press('Enter');
  await page.waitForFunction((count) => window.announced.length > count, heard.length);
  await page.keyboard.type('3');
  await page.waitForTimeout(200);
  assert.deepEqual((await announced(page)).slice(heard.length).map((said) => said.text),
                   ['Program zakończył działanie i nie czyta już odpowiedzi. Aby zacząć od nowa, ' +
                    'wybierz „Uruchom ponownie”.']);
  assert.equal(await page.evaluate(() => window.helioPage.runs.length), 1);
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'again', 'Tab reaches run again');
  // By keyboard alone: Enter on it starts a run whose questions take the keys.
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => window.helioPage.runs.length === 2);
  await waitForRow(page, expectedQuestion(0));
  assert.equal(await page.evaluate(() => document.activeElement.closest('#terminal') !== null), true);
  await page.keyboard.type('52.25');
  await page.keyboard.press('Enter');
  await waitForRow(page, expectedQuestion(1));
  assert.equal(await page.evaluate(() => document.activeElement.getAttribute('aria-label')),
               'Odpowiedź dla programu');
});

test('a screen reader hears a failure: the report, then its explanation, then the status',
  async ({ page }) => {
    await waitForRow(page, expectedQuestion(0));
    await page.keyboard.type('ab cd');
    await page.keyboard.press('Enter');
    await finishedRun(page);
    const texts = (await announced(page)).map((said) => said.text);
    const explanation = await page.textContent('#explanation');
    assert.deepEqual(texts.slice(1), [
      'Podaj szerokosc geograficzna:',
      'run-time error F6103: READ(CON) - answer is not a number',
      explanation,
      'Program zakończył działanie z błędem, kod wyjścia 1. Aby zacząć od nowa, wybierz „Uruchom ponownie”.',
    ]);
  });

test('Tab leaves the terminal for the buttons, and types nothing', async ({ page }) => {
  await waitForRow(page, expectedQuestion(0));
  await page.keyboard.type('52.25');
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'restart');
  await page.keyboard.press('Shift+Tab');
  assert.equal(await page.evaluate(() => document.activeElement.closest('#terminal') !== null), true);
  await page.keyboard.press('Enter');
  await waitForRow(page, expectedQuestion(1));
  const reads = await page.evaluate(() => window.helioPage.runs[0].reads.map((r) => r.got));
  assert.deepEqual(reads.map(latin1), ['52.25\r\n']);
});

for (const delay of [50, 300]) {
  test('an Enter ' + delay + ' ms after the last answer loses nothing', async ({ page }) => {
    await typeAnswers(page, expected.answers);
    await page.waitForTimeout(delay);
    await page.keyboard.press('Enter');
    sameSession(await finishedRun(page), 'readme');
    await page.waitForTimeout(500);
    await page.keyboard.press('Enter');
    assert.equal(await page.evaluate(() => window.helioPage.runs.length), 1, 'no new run');
    assert.ok((await page.evaluate(() => window.helioPage.screen())).includes(' 57.2 216.4'));
  });
}

test('start over mid-dialogue: a fresh run, and the earlier one kept', async ({ page }) => {
  await typeAnswers(page, expected.answers.slice(0, 2));
  await waitForRow(page, expectedQuestion(2));
  await page.keyboard.type('20');  // typed for the first run, never sent
  await page.click('#restart');
  await page.waitForFunction(() => window.helioPage.runs.length === 2);
  await typeAnswers(page, expected.answers);
  const run = await finishedRun(page, 1);
  sameSession(run, 'readme');
  assert.deepEqual(trimmed(run.screen), expected.screen);
  assert.equal(latin1(run.reads[0].got), expected.answers[0] + '\r\n', 'nothing of the first run');
  const kept = await page.textContent('#sessions');
  assert.ok(kept.includes(expectedQuestion(2).trim()) && kept.includes(expected.answers[1]));
  assert.equal(await page.evaluate(() => window.helioPage.runs[0].status), null, 'abandoned');
});

// The terminal's text and the page's as a phone shows them: 12 px or more
// in the terminal, 14 px or more elsewhere, nothing wider than the screen
// or cut off; 80 columns at 15 px again on a wide screen.
async function layoutOf(page) {
  return page.evaluate(() => {
    const rows = Array.from(document.querySelectorAll('#terminal .xterm-rows > div'));
    const row = rows.find((line) => line.textContent.includes('Podaj szerokosc')) || rows[0];
    const box = row.getBoundingClientRect();
    const screen = document.querySelector('#terminal .xterm-screen').getBoundingClientRect();
    const holder = document.getElementById('terminal-box');
    const texts = Array.from(document.querySelectorAll('body :is(h1, h2, p, li, button, code, pre, span)'))
      .filter((node) => !node.closest('#terminal') && !node.closest('.visually-hidden') &&
                        node.getClientRects().length > 0)
      .map((node) => parseFloat(getComputedStyle(node).fontSize));
    return { width: document.documentElement.scrollWidth, inner: window.innerWidth,
             top: box.top, bottom: box.bottom, height: window.innerHeight,
             left: screen.left, right: screen.right, room: holder.clientWidth, scrolls: holder.scrollWidth,
             font: parseFloat(getComputedStyle(row).fontSize), columns: window.helioPage.columns(),
             smallestText: Math.min(...texts) };
  });
}

for (const [width, height] of [[320, 568], [360, 640], [375, 667], [1920, 1080]]) {
  test('at ' + width + ' x ' + height + ': legible, nothing cut off, the first question in view',
    async ({ page }) => {
      await waitForRow(page, expectedQuestion(0));
      const seen = await layoutOf(page);
      assert.ok(seen.width <= seen.inner, 'document ' + seen.width + ' px wide');
      assert.ok(seen.top >= 0 && seen.bottom <= seen.height, 'the first question at ' + seen.top);
      assert.ok(seen.left >= 0 && seen.right <= seen.inner, 'the terminal cut at ' + seen.right);
      assert.ok(seen.scrolls <= seen.room, 'the terminal scrolls sideways');
      assert.ok(seen.font >= 12, 'terminal font of ' + seen.font + ' px');
      assert.ok(seen.smallestText >= 14, 'page text of ' + seen.smallestText + ' px');
      if (width > 1000) assert.deepEqual([seen.font, seen.columns], [15, 80]);
      // From 360 px on, the program's longest record, 50 characters, fits a
      // row (Chromium's Debian package brings Liberation Mono, 0.6 em wide).
      if (width >= 360) assert.ok(seen.columns >= 50, seen.columns + ' columns');
      // The whole session, its long lines continued on the next row, reads
      // and copies as the program wrote it.
      await typeAnswers(page, expected.answers);
      const run = await finishedRun(page);
      assert.deepEqual(trimmed(run.screen), expected.screen);
      assert.ok((await layoutOf(page)).scrolls <= seen.room, 'the finished session scrolls sideways');
      await page.screenshot({ path: path.join(artifacts, 'browser-' + width + 'x' + height + '.png'),
                              fullPage: true });
    }, { viewport: { width, height } });
}

test('from a phone\'s width to a wide window: the terminal grows back', async ({ page }) => {
  await waitForRow(page, expectedQuestion(0));
  const narrow = await layoutOf(page);
  await page.setViewportSize({ width: 1280, height: 800 });
  await page.waitForFunction(() => window.helioPage.columns() === 80);
  const wide = await layoutOf(page);
  assert.ok(narrow.columns < 80 && narrow.font >= 12, 'narrow ' + JSON.stringify(narrow));
  assert.deepEqual([wide.font, wide.columns], [15, 80]);
  assert.deepEqual(trimmed(await page.evaluate(() => window.helioPage.screen())),
                   expected.screen.slice(0, 8));
}, { viewport: { width: 360, height: 640 } });

// Each report with the words of the failure tables: the question it came
// from, the page's own words where the console's do not fit, and what to do.
function explanationFor(code, question) {
  const words = expected.explanations[code];
  const where = question ? ' przy pytaniu „' + question + '”' : ' w obliczeniu po ostatniej odpowiedzi';
  return 'Błąd ' + code + ' („' + words.message + '”)' + where + ' – ' + (words.page || words.polish) +
         '. Wybierz „Uruchom ponownie” i odpowiedz na pytania jeszcze raz.';
}

for (const [name, answers, code, question] of [
  ['ab cd', ['ab cd'], 'F6103', 'Podaj szerokosc geograficzna:'],
  ['140 characters', ['5'.repeat(140)], 'F6407', 'Podaj szerokosc geograficzna:'],
  ['16#34 as the year', ['52.25', '21', '16#34'], 'F6103', 'Podaj rok:'],
  ['a year of 1e36', ['52.25', '21', '1e36', '6', '21', '12', '0', '0'], 'M6104', null]]) {
  test('a failure explained in Polish: ' + name, async ({ page }) => {
    await typeAnswers(page, answers);
    await finishedRun(page);
    assert.equal(await page.textContent('#explanation'), explanationFor(code, question));
  });
}

test('a failure explained in Polish: Ctrl-D', async ({ page }) => {
  await typeAnswers(page, expected.answers.slice(0, 3));
  await waitForRow(page, expectedQuestion(3));
  await page.keyboard.press('Control+D');
  await finishedRun(page);
  assert.equal(await page.textContent('#explanation'), explanationFor('F6501', 'Podaj miesiac:'));
});

test('no explanation the page gives speaks of a console or a terminal', async ({ page }) => {
  const words = await page.evaluate(() => window.HELIO_FAILURES);
  assert.deepEqual(Object.keys(words).sort(), Object.keys(expected.explanations).sort());
  for (const [code, { polish, page: own }] of Object.entries(words)) {
    assert.doesNotMatch(own || polish, /konsol|terminal/i, code);
  }
  assert.ok(words.F6407.page && words.F6501.page, 'the page\'s own words for F6407 and F6501');
});

// The page's own moves with its keys, as a table: what is pressed at the
// first question, what the program's reads got, and whether it ended.
const keyCases = [
  { name: 'Enter hands the line over with CR LF', keys: ['type:52.25', 'Enter'], reads: ['52.25\r\n'] },
  { name: 'Backspace takes back an ordinary character', keys: ['type:52.29', 'Backspace', 'type:5', 'Enter'],
    reads: ['52.25\r\n'], row: '52.25' },
  { name: 'Backspace takes back a Ctrl-Z whole', keys: ['Control+Z', 'Backspace', 'type:52.25', 'Enter'],
    reads: ['52.25\r\n'], row: '52.25' },
  { name: 'Ctrl-D on a typed line hands it over without a line end',
    keys: ['type:52.25', 'Control+D', 'Enter'], reads: ['52.25', '\r\n'], waits: 2 },
  { name: 'Ctrl-D on an empty line is the end of input', keys: ['Control+D'], reads: [''], status: 1 },
  { name: 'Ctrl-Z ends the input as the last character of a line', keys: ['Control+Z', 'Enter'],
    reads: ['\x1a\r\n'], status: 1 },
  { name: 'arrow, Home, End and Delete keys add nothing to the answer',
    keys: ['type:52', 'ArrowLeft', 'ArrowUp', 'ArrowRight', 'ArrowDown', 'Home', 'End', 'Delete',
           'type:.25', 'Enter'], reads: ['52.25\r\n'], row: '52.25' },
  { name: 'Ctrl-H takes back a character, as Backspace does',
    keys: ['type:52.29', 'Control+H', 'type:5', 'Enter'], reads: ['52.25\r\n'], row: '52.25' },
];
for (const c of keyCases) {
  test('keys: ' + c.name, async ({ page }) => {
    await waitForRow(page, expectedQuestion(0));
    for (const key of c.keys) {
      if (key.startsWith('type:')) await page.keyboard.type(key.slice(5));
      else await page.keyboard.press(key);
    }
    if (c.waits) {
      // The program goes on to the next question, and waits for its answer.
      await page.waitForFunction((count) => window.helioPage.runs[0].reads.length === count, c.waits);
      assert.equal(await page.evaluate(() => window.helioPage.runs[0].status), null);
    } else if (c.status === undefined) {
      await waitForRow(page, expectedQuestion(1));
      if (c.row) assert.equal(trimmed(await page.evaluate(() => window.helioPage.screen()))[8], c.row);
    } else {
      assert.equal((await finishedRun(page)).status, c.status);
    }
    const reads = await page.evaluate(() => window.helioPage.runs[0].reads.map((r) => r.got));
    assert.deepEqual(reads.map(latin1), c.reads);
  });
}

test('the dial: Polish directions, readable labels, rings, and the Sun in each quadrant',
  async ({ page }) => {
    await typeAnswers(page, expected.answers);
    await finishedRun(page);
    const drawn = await page.evaluate(() => {
      const fonts = Array.from(document.querySelectorAll('#dial text'))
        .map((t) => parseFloat(getComputedStyle(t).fontSize));
      const directions = {};
      for (const label of document.querySelectorAll('#dial .direction')) {
        directions[label.firstChild.textContent] = { x: Number(label.getAttribute('x')),
          y: Number(label.getAttribute('y')), title: label.querySelector('title').textContent };
      }
      const rings = Array.from(document.querySelectorAll('#dial circle.ring[data-elevation]'))
        .map((ring) => [Number(ring.dataset.elevation), Number(ring.getAttribute('r'))]);
      const markers = [];
      for (const [elevation, azimuth] of [[30, 45], [30, 135], [-30, 225], [-30, 315], [0, 0], [80, 90]]) {
        window.helioPage.drawDial({ elevation, azimuth, shown: [String(elevation), String(azimuth)] });
        const sun = document.querySelector('#dial .sun');
        markers.push({ elevation, azimuth, x: Number(sun.getAttribute('cx')), y: Number(sun.getAttribute('cy')) });
      }
      const outer = Number(document.querySelector('#dial .below').getAttribute('r'));
      const horizon = Number(document.querySelector('#dial .horizon').getAttribute('r'));
      // The north-south and east-west lines, drawn in the rings' colour.
      const axes = Array.from(document.querySelectorAll('#dial line'))
        .map((line) => [line.getAttribute('x1'), line.getAttribute('y1'), line.getAttribute('x2'),
                        line.getAttribute('y2'), getComputedStyle(line).stroke].join(' '));
      return { fonts, directions, rings, axes,
               markers, outer, horizon };
    });
    const ring = 'rgb(102, 102, 102)';
    assert.deepEqual(drawn.axes, ['0 -' + drawn.outer + ' 0 ' + drawn.outer + ' ' + ring,
                                  '-' + drawn.outer + ' 0 ' + drawn.outer + ' 0 ' + ring]);
    assert.ok(drawn.fonts.every((size) => size >= 14), 'label sizes ' + drawn.fonts);
    assert.deepEqual(Object.fromEntries(Object.entries(drawn.directions).map(([k, v]) => [k, v.title])),
                     { 'Pn.': 'Północ', 'Wsch.': 'Wschód', 'Pd.': 'Południe', 'Zach.': 'Zachód' });
    assert.ok(drawn.directions['Pn.'].y < 0 && drawn.directions['Pd.'].y > 0, 'north up, south down');
    assert.ok(drawn.directions['Wsch.'].x > 0 && drawn.directions['Zach.'].x < 0, 'east right, west left');
    // Each on its axis: north and south straight above and below the zenith,
    // east and west level with it.
    for (const name of ['Pn.', 'Pd.']) assert.ok(Math.abs(drawn.directions[name].x) < 1e-9, name);
    for (const name of ['Wsch.', 'Zach.']) assert.ok(Math.abs(drawn.directions[name].y) < 1e-9, name);
    assert.ok(drawn.horizon >= 0.75 * drawn.outer, 'the sky above the horizon has most of the dial');
    const radius = (e) => (e >= 0 ? drawn.horizon * (90 - e) / 90
                                  : drawn.horizon + (drawn.outer - drawn.horizon) * -e / 90);
    for (const [elevation, r] of drawn.rings) assert.ok(Math.abs(r - radius(elevation)) < 1e-9);
    for (const m of drawn.markers) {
      const azimuth = (Math.atan2(m.x, -m.y) * 180 / Math.PI + 360) % 360;
      assert.ok(Math.abs(azimuth - m.azimuth) < 1e-9, 'azimuth ' + m.azimuth + ' drawn ' + azimuth);
      assert.ok(Math.abs(Math.hypot(m.x, m.y) - radius(m.elevation)) < 1e-9, 'elevation ' + m.elevation);
      const side = m.azimuth > 0 && m.azimuth < 180 ? 'Wsch.' : m.azimuth > 180 ? 'Zach.' : null;
      if (side) assert.ok(Math.sign(m.x) === Math.sign(drawn.directions[side].x), side + ' side');
      const end = m.azimuth > 90 && m.azimuth < 270 ? 'Pd.' : m.azimuth !== 90 ? 'Pn.' : null;
      if (end) assert.ok(Math.sign(m.y) === Math.sign(drawn.directions[end].y), end + ' side');
    }
  });

test('the moment now in UT stands beside the questions, and keeps time', async ({ page }) => {
  const now = await page.textContent('#now');
  const date = new Date();
  assert.ok(now.startsWith('rok ' + date.getUTCFullYear() + ', miesiąc ' + (date.getUTCMonth() + 1)), now);
  await page.waitForFunction((before) => document.getElementById('now').textContent !== before, now,
                             { timeout: 3000 });
});

test('the terminal has the console\'s rows', async ({ page }) => {
  await waitForRow(page, expectedQuestion(0));
  const rows = await page.evaluate(() => document.querySelectorAll('#terminal .xterm-rows > div').length);
  assert.equal(rows, expected.rows);
});

// Pasted lines reach the program one answer each, however fast they come.
test('two lines pasted at once: each read in turn', async ({ page }) => {
  await waitForRow(page, expectedQuestion(0));
  const reads = await page.evaluate(async () => {
    const keyboard = new HelioKeyboard(() => {});
    const decode = (got) => new TextDecoder().decode(got.bytes);
    const soon = (read) => Promise.race([Promise.resolve(read).then(decode),
      new Promise((resolve) => setTimeout(() => resolve('nothing'), 2000))]);
    const first = keyboard.read(132);
    keyboard.typed('52.25\r21\r');
    const second = keyboard.read(132);
    return [await soon(first), await soon(second)];
  });
  assert.deepEqual(reads, ['52.25\r\n', '21\r\n']);
});

// The day's path from the program's own computation.
async function dayOf(page, answers, index = 0) {
  await typeAnswers(page, answers);
  await finishedRun(page, index);
  await page.waitForFunction((at) => window.helioPage.runs[at].day !== null, index, { timeout: 20000 });
  return page.evaluate((at) => {
    const run = window.helioPage.runs[at];
    const day = run.day;
    return { drawn: day.drawn, lines: day.lines || [day.said], count: day.points ? day.points.length : 0,
             noon: day.points ? day.points[720] : null, events: day.events, answers: run.answers,
             marks: document.querySelectorAll('#dial .hour').length,
             heading: document.getElementById('day-heading').textContent,
             notes: Array.from(document.querySelectorAll('#notes li')).map((li) => li.textContent),
             shown: Array.from(document.querySelectorAll('#day-times li')).map((li) => li.textContent) };
  }, index);
}

const README_DAY = ['Wschód Słońca: 02:14 UT, w Polsce 04:14 CEST',
                    'Górowanie: 10:38 UT, w Polsce 12:38 CEST; wysokość 61,2°',
                    'Zachód Słońca: 19:01 UT, w Polsce 21:01 CEST'];
const README_VALUES = { latitude: 52.25, longitude: 21, year: 2004, month: 6, day: 21, hour: 12,
                        minutes: 0, seconds: 0 };

// Each listed time against the program's own positions, second by second
// around it: a sunrise or sunset is the first second on the far side of
// the upper limb's -16', rounded to the minute; a culmination the highest.
async function checkTimes(page, answers, events) {
  const found = await page.evaluate(async ({ a, list }) => {
    const at = async (second) => {
      const hour = Math.floor(second / 3600);
      const rest = second - 3600 * hour;
      return (await HelioDay.positionAt({ ...a, hour, minutes: Math.floor(rest / 60),
                                          seconds: rest % 60 })).elevation;
    };
    const seen = [];
    for (const event of list) {
      const from = event.second - 180;
      const to = event.second + 180;
      const elevations = [];
      for (let second = from; second <= to; ++second) elevations.push(await at(second));
      if (event.kind === 'top') {
        const highest = Math.max(...elevations);
        const first = from + elevations.indexOf(highest);
        const last = from + elevations.lastIndexOf(highest);
        seen.push({ kind: 'top', minutes: [Math.round(first / 60), Math.round(last / 60)] });
      } else {
        const up = (e) => e > -16 / 60;
        const i = elevations.findIndex((e, k) => k > 0 && up(e) !== up(elevations[k - 1]));
        seen.push({ kind: event.kind, second: from + i, rises: up(elevations[i]) });
      }
    }
    return seen;
  }, { a: answers, list: events });
  for (let i = 0; i < events.length; ++i) {
    const event = events[i];
    const mine = found[i];
    if (event.kind === 'top') {
      const minute = Math.round(event.second / 60);
      assert.ok(minute >= mine.minutes[0] && minute <= mine.minutes[1],
                'culmination at minute ' + minute + ', highest ' + mine.minutes);
    } else {
      assert.equal(event.second, mine.second, event.kind + ' to the second');
      assert.equal(mine.rises, event.kind === 'rise');
    }
  }
}

test('the day\'s path: the README example, with the almanac\'s sunrise, culmination and sunset',
  async ({ page }) => {
    const day = await dayOf(page, expected.answers);
    assert.equal(day.drawn, true, day.lines.join(' / '));
    assert.equal(day.count, 24 * 60 + 1);
    assert.equal(day.marks, 25, 'a mark every full hour');
    // The path drawn whole: one line through every minute, split where it
    // crosses the horizon, each piece starting where the one before ended.
    const drawnPoints = await page.evaluate(() => Array.from(document.querySelectorAll('#dial polyline'))
      .map((line) => line.getAttribute('points').split(' ').length));
    assert.equal(drawnPoints.reduce((sum, n) => sum + n, 0), 24 * 60 + 1 + drawnPoints.length - 1, drawnPoints);
    assert.equal(drawnPoints.length, 3, 'below, above and below the horizon');
    assert.deepEqual(await page.evaluate(() => Array.from(document.querySelectorAll('#dial .hour-label'))
      .map((label) => label.textContent)), ['0', '3', '6', '9', '12', '15', '18', '21']);
    assert.equal(day.noon.elevation.toFixed(1), '57.2');
    assert.equal(day.noon.azimuth.toFixed(1), '216.4');
    assert.deepEqual(day.shown, README_DAY);
    assert.equal(day.heading, 'Doba 21.06.2004 według czasu uniwersalnego (UT), w kolejności tej doby:');
    await checkTimes(page, README_VALUES, day.events);
  });

for (const [month, line] of [['6', 'Tego dnia Słońce nie zachodzi.'], ['12', 'Tego dnia Słońce nie wschodzi.']]) {
  test('the day\'s path at 78 N in month ' + month + ': ' + line, async ({ page }) => {
    const day = await dayOf(page, ['78', '15', '2004', month, '21', '12', '0', '0']);
    assert.equal(day.drawn, true);
    assert.equal(day.lines[0], line);
    assert.ok(day.lines.every((text) => !/Wschód Słońca|Zachód Słońca/.test(text)));
  });
}

// The list keeps the order of the UT day, wherever the place; no time is
// 24:00; each time agrees with the program's positions. Where the day holds
// no culmination (the one before it fell just before 0:00 UT), the list
// gives the next, and says that it is the next day's.
for (const [name, answers, kinds, top] of [
  ['Sydney in January', ['-33.87', '151.21', '2004', '1', '15', '2', '0', '0'], ['top', 'set', 'rise'],
   /^Górowanie: 02:04 UT, w Polsce 03:04 CET; wysokość 77,4°$/],
  ['longitude 180 at the equinox', ['0', '180', '2004', '9', '22', '0', '0', '0'], null, null],
  ['longitude -180 in December', ['40', '-180', '2004', '12', '1', '0', '0', '0'], null, null],
  ['longitude -180 on 25 December', ['40', '-180', '2004', '12', '25', '0', '0', '0'], null,
   /^Górowanie: 00:00 UT, w Polsce 01:00 CET; wysokość 26,7°$/],
  ['longitude -180 on 24 December: no culmination inside the UT day',
   ['40', '-180', '2004', '12', '24', '0', '0', '0'], ['set', 'rise', 'top'],
   /^Górowanie: 00:00 UT następnego dnia, w Polsce 01:00 CET \(25\.12\); wysokość 26,7°$/],
  ['longitude -180 on 1 September: the culmination at 23:59:33 UT',
   ['40', '-180', '2004', '9', '1', '0', '0', '0'], null,
   /^Górowanie: 00:00 UT następnego dnia, w Polsce 02:00 CEST \(02\.09\); wysokość 57,9°$/],
  ['Tromsø at the winter solstice', ['69.65', '18.96', '2004', '12', '21', '11', '0', '0'], null, null]]) {
  test('the day\'s times in the order of the UT day: ' + name, async ({ page }) => {
    const day = await dayOf(page, answers);
    assert.equal(day.drawn, true);
    assert.match(day.heading, /^Doba \d\d\.\d\d\.2004 według czasu uniwersalnego \(UT\)/);
    const seconds = day.events.map((event) => event.second);
    assert.deepEqual(seconds, [...seconds].sort((a, b) => a - b), 'in the order of the day');
    assert.ok(day.events.every((event) => event.kind === 'top' || (event.second >= 0 && event.second < 86400)));
    assert.ok(day.lines.every((line) => !/24:00/.test(line)), day.lines.join(' / '));
    if (kinds) assert.deepEqual(day.events.map((event) => event.kind), kinds);
    if (top) assert.match(day.lines.find((line) => line.startsWith('Górowanie')), top);
    const [latitude, longitude, year, month, date] = answers.map(Number);
    await checkTimes(page, { latitude, longitude, year, month, day: date, hour: 0, minutes: 0, seconds: 0 },
                     day.events);
  });
}

test('a moment whose computation fails gives no point, and ends no other module', async ({ page }) => {
  await waitForRow(page, expectedQuestion(0));
  const got = await page.evaluate(async () => {
    const noon = { latitude: 52.25, longitude: 21, year: 2004, month: 6, day: 21, hour: 12,
                   minutes: 0, seconds: 0 };
    const failed = await HelioDay.positionAt({ ...noon, year: 1e36 });  // an overflow report
    const after = await HelioDay.positionAt(noon);
    return { failed, record: after && after.record };
  });
  assert.equal(got.failed, null);
  assert.equal(got.record, '  57.2 216.4', 'a fresh module for the next moment');
  await typeAnswers(page, expected.answers);  // the dialogue's own module goes on
  sameSession(await finishedRun(page), 'readme');
});

// Every written form the program accepts draws the day from the values it
// stored; the page reads no typed line itself.
for (const [name, at, written] of [
  ['an exponent with D', 0, '5.225d1'], ['a repeat count', 1, '3*21'],
  ['a repeat count in base 16', 2, '16#34*2004'], ['a comma after the value', 3, '6,'],
  ['a comma after the latitude', 0, '52.25,'], ['a blank line first', 4, ['', '21']],
  ['a word after the value', 0, '52.25 N'], ['a point with no fraction', 5, '12.']]) {
  test('the day drawn from the stored answers: ' + name, async ({ page }) => {
    const answers = expected.answers.slice();
    answers[at] = written;
    const day = await dayOf(page, answers);
    assert.equal(day.drawn, true, day.lines.join(' / '));
    assert.deepEqual(day.answers, README_VALUES);
    assert.deepEqual(day.shown, README_DAY);
  });
}

test('a month that selects no date: the day drawn as the program computes it, in UT only',
  async ({ page }) => {
    const day = await dayOf(page, ['52.25', '21', '2004', '13', '21', '12', '0', '0']);
    assert.equal(day.drawn, true, day.lines.join(' / '));
    assert.equal(day.answers.month, 13);
    assert.ok(day.lines.length >= 1 && day.lines.every((line) => !/w Polsce/.test(line)), day.lines);
    assert.deepEqual(day.notes, ['Miesiąc 13 nie wybiera żadnego miesiąca: program liczy mimo to.']);
    assert.equal(day.heading, 'Doba UT, którą wybrały odpowiedzi, w kolejności tej doby:');
  });

// What the page says beside the terminal of the answers, in the order they
// came, and of the hour on the answered date; the program reads on as ever.
const HELP = '21.06.2004: godzina w Polsce − 2 = UT';
for (const [name, answers, notes] of [
  ['a decimal comma', ['52,25', '21', '2004', '6', '21', '12', '0', '0'],
   ['Przecinek oddziela wartości: program wczytał 52. Ułamek pisz z kropką: 52.25', HELP]],
  ['two values on a line', ['52.23 21.01', '21', '2004', '6', '21', '12', '0', '0'],
   ['W wierszu było więcej, niż przyjmuje jedno pytanie: program wczytał 52.23, a resztę wiersza ' +
    '(„21.01”) pominął. Na każde pytanie odpowiada się w osobnym wierszu.', HELP]],
  ['a latitude of 200', ['200', '21', '2004', '6', '21', '12', '0', '0'],
   ['Szerokość geograficzna 200 leży poza przedziałem od −90 do 90: program liczy mimo to.', HELP]],
  ['a latitude of -90.5', ['-90.5', '21', '2004', '6', '21', '12', '0', '0'],
   ['Szerokość geograficzna -90.5 leży poza przedziałem od −90 do 90: program liczy mimo to.', HELP]],
  ['the 31st of June', ['52.25', '21', '2004', '6', '31', '12', '0', '0'],
   ['Dzień 31 nie wybiera żadnej daty w tym miesiącu: program liczy mimo to.']],
  ['the 29th of February of 2100, a leap year to the program',
   ['52.25', '21', '2100', '2', '29', '12', '0', '0'], ['29.02.2100: godzina w Polsce − 1 = UT']],
  ['a comma in the seconds', ['52.25', '21', '2004', '6', '21', '12', '0', '0,5'],
   [HELP, 'Przecinek oddziela wartości: program wczytał 0. Ułamek pisz z kropką: 0.5']],
  ['nothing to say', ['52.25,', '-90', ['', '2004'], '6', '21', '12', '0', '0'], [HELP]],
  ['the day the clocks go forward', ['52.25', '21', '2004', '3', '28', '12', '0', '0'],
   ['28.03.2004: do 01:00 UT godzina w Polsce − 1 = UT, od tej chwili godzina w Polsce − 2 = UT']],
  ['winter', ['52.25', '21', '2004', '12', '21', '12', '0', '0'], ['21.12.2004: godzina w Polsce − 1 = UT']],
  ['a summer without summer time', ['52.25', '21', '1970', '6', '21', '12', '0', '0'],
   ['21.06.1970: godzina w Polsce − 1 = UT']]]) {
  test('beside the terminal: ' + name, async ({ page }) => {
    const day = await dayOf(page, answers);
    assert.deepEqual(day.notes, notes);
    const heard = (await announced(page)).map((said) => said.text);
    // Each note heard once, before the question after its answer.
    for (const note of notes) assert.equal(heard.filter((text) => text === note).length, 1, note);
    const result = heard.findIndex((text) => text.startsWith('Polozenie slonca'));
    assert.ok(notes.every((note) => heard.indexOf(note) < result), 'notes before the result');
  });
}

for (const [zone, rise] of [['America/New_York', 'Wschód Słońca: 02:14 UT, w Polsce 04:14 CEST, u Ciebie 22:14 '],
                            ['Europe/Berlin', 'Wschód Słońca: 02:14 UT, w Polsce 04:14 CEST']]) {
  test('the day\'s times in the browser\'s own zone, ' + zone, async ({ page }) => {
    const day = await dayOf(page, expected.answers);
    assert.ok(zone === 'Europe/Berlin' ? day.lines[0] === rise : day.lines[0].startsWith(rise) &&
              day.lines[0].endsWith(' (20.06)'), day.lines[0]);
  }, { timezoneId: zone });
}

// The dial at places and days whose paths crowd its labels: no label
// overlaps another, and every third hour has its label, once.
const DIAL_CASES = [
  ['Warsaw in June', 52.25, 21, 2004, 6, 21], ['Sydney in January', -33.87, 151.21, 2004, 1, 15],
  ['Tromsø in June', 69.65, 18.96, 2004, 6, 21], ['Tromsø in December', 69.65, 18.96, 2004, 12, 21],
  ['the equator at the equinox', 0, 0, 2004, 3, 20], ['the tropic in June', 23.44, 0, 2004, 6, 21],
  ['the North Pole in June', 90, 0, 2004, 6, 21], ['the South Pole in June', -90, 0, 2004, 6, 21],
  ['longitude 180', 0, 180, 2004, 9, 22], ['longitude -180 in December', 40, -180, 2004, 12, 1],
  ['Reykjavík at the equinox', 64.13, -21.9, 2004, 3, 20], ['Cape Town in December', -33.92, 18.42, 2004, 12, 21],
  ['Quito in June', -0.18, -78.47, 2004, 6, 21], ['78 N in December', 78, 15, 2004, 12, 21]];

test('the dial\'s labels never overlap, in a table of places and days', async ({ page }) => {
  await waitForRow(page, expectedQuestion(0));
  const drawn = await page.evaluate(async (cases) => {
    const dial = document.getElementById('dial');
    dial.hidden = false;
    const out = [];
    for (const [name, latitude, longitude, year, month, day] of cases) {
      const answers = { latitude, longitude, year, month, day, hour: 12, minutes: 0, seconds: 0 };
      const points = await HelioDay.dayPath(answers);
      HelioDial.drawSky(dial);
      HelioDial.drawPath(dial, points);
      HelioDial.drawSun(dial, { elevation: points[720].elevation, azimuth: points[720].azimuth });
      const labels = Array.from(dial.querySelectorAll('text')).map((text) => {
        const box = text.getBBox();
        return { text: text.firstChild.textContent, left: box.x, right: box.x + box.width,
                 top: box.y, bottom: box.y + box.height };
      });
      out.push({ name, labels, hours: Array.from(dial.querySelectorAll('.hour-label')).map((t) => t.textContent) });
    }
    return out;
  }, DIAL_CASES);
  for (const { name, labels, hours } of drawn) {
    for (let i = 0; i < labels.length; ++i) {
      const a = labels[i];
      assert.ok(a.left >= -165 && a.right <= 165 && a.top >= -150 && a.bottom <= 150, name + ': ' + a.text + ' outside');
      for (let j = i + 1; j < labels.length; ++j) {
        const b = labels[j];
        // Side by side, a pixel at least between them, lest "0" and "0°" read "00°".
        const apart = a.right + 1 <= b.left || b.right + 1 <= a.left || a.bottom <= b.top || b.bottom <= a.top;
        assert.ok(apart, name + ': "' + a.text + '" overlaps "' + b.text + '"');
      }
    }
    // Every third hour labelled once, however crowded the dial, and 24:00,
    // the next day's 0:00, not at all.
    assert.deepEqual(hours, ['0', '3', '6', '9', '12', '15', '18', '21'], name);
  }
});

// Relative luminance and contrast as the accessibility guidelines define them.
function contrast(one, two) {
  const luminance = (rgb) => {
    const [r, g, b] = rgb.match(/\d+/g).slice(0, 3).map((v) => {
      const c = Number(v) / 255;
      return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  const [light, dark] = [luminance(one), luminance(two)].sort((a, b) => b - a);
  return (light + 0.05) / (dark + 0.05);
}

test('the dial\'s lines and the Sun stand out 3:1 against what they lie on', async ({ page }) => {
  await dayOf(page, expected.answers);
  const colours = await page.evaluate(() => {
    const style = (selector) => getComputedStyle(document.querySelector('#dial ' + selector));
    return { sky: style('.horizon').fill, band: style('.below').fill, page: getComputedStyle(document.body).backgroundColor,
             horizon: style('.horizon').stroke, ring: style('.ring').stroke, band_edge: style('.below').stroke,
             path: style('.path').stroke, below: style('.path-below').stroke, hour: style('.hour').fill,
             sun: style('.sun').fill };
  });
  for (const line of ['horizon', 'ring', 'path', 'hour', 'sun']) {
    assert.ok(contrast(colours[line], colours.sky) >= 3, line + ' on the sky: ' + contrast(colours[line], colours.sky));
  }
  for (const line of ['ring', 'below', 'hour', 'sun', 'band_edge']) {
    assert.ok(contrast(colours[line], colours.band) >= 3, line + ' below the horizon');
  }
  assert.ok(contrast(colours.band_edge, colours.page) >= 3, 'the outer circle on the page');
});

// The caption says what the printed field says, in Polish prose.
test('the dial\'s caption follows the printed value, .0 included', async ({ page }) => {
  await waitForRow(page, expectedQuestion(0));
  const captions = await page.evaluate((cases) => cases.map(([elevation, shown]) => {
    window.helioPage.drawDial({ elevation, azimuth: 180, shown: [shown, '180.0'] });
    return document.getElementById('dial-caption').textContent;
  }), [[0, '.0'], [0.1, '.1'], [-0.1, '-.1'], [57.2, '57.2'], [-12.5, '-12.5']]);
  const tail = ', azymut 180,0° (liczony od północy przez wschód).';
  assert.deepEqual(captions, ['Słońce nad horyzontem: wysokość 0,0°' + tail,
                              'Słońce nad horyzontem: wysokość 0,1°' + tail,
                              'Słońce pod horyzontem: wysokość −0,1°' + tail,
                              'Słońce nad horyzontem: wysokość 57,2°' + tail,
                              'Słońce pod horyzontem: wysokość −12,5°' + tail]);
});

// A new run at any moment starts from an empty page: nothing of the run
// before reaches its list, its dial or its status.
async function emptyAfterAWhile(page) {
  await page.waitForFunction(() => window.helioPage.runs.length === 2);
  await page.waitForTimeout(1500);
  const seen = await page.evaluate(() => ({
    times: document.getElementById('day-times').children.length,
    heading: document.getElementById('day-heading').textContent,
    caption: document.getElementById('dial-caption').textContent,
    dial: document.getElementById('dial').hidden, status: document.getElementById('status').textContent,
    explanation: document.getElementById('explanation').textContent,
    notes: document.getElementById('notes').children.length,
    heard: Array.from(document.querySelectorAll('#announcements p')).map((p) => p.textContent),
    label: window.helioPage.runs[1].status }));
  assert.deepEqual(seen, { times: 0, heading: '', caption: '', dial: true, status: 'Program działa.',
                           explanation: '', notes: 0, heard: seen.heard, label: null });
  assert.ok(seen.heard.every((text) => !/Polozenie|Wschód|Słońce|zakończył/.test(text)), seen.heard.join(' / '));
  // Nor was the run before's day told for a moment, before the new run began.
  const told = (await announced(page)).map((said) => said.text).filter((text) => /^Słońce|Drogi Słońca/.test(text));
  assert.deepEqual(told, []);
  assert.deepEqual(trimmed(await page.evaluate(() => window.helioPage.screen())), expected.screen.slice(0, 8));
}

test('start over just as the run ends: an empty list and dial', async ({ page }) => {
  await typeAnswers(page, expected.answers.slice(0, 7));
  await waitForRow(page, expectedQuestion(7));
  await page.evaluate(() => {
    const first = window.helioPage.runs[0];
    let value;
    Object.defineProperty(first, 'exited', { get: () => value, set: (status) => {
      value = status;
      document.getElementById('restart').click();
    } });
  });
  await page.keyboard.type('0');
  await page.keyboard.press('Enter');
  await emptyAfterAWhile(page);
});

test('run again the moment it is offered: an empty list and dial', async ({ page }) => {
  await page.evaluate(() => {
    const again = document.getElementById('again');
    new MutationObserver(() => { if (!again.disabled) again.click(); })
      .observe(again, { attributes: true });
  });
  await typeAnswers(page, expected.answers);
  await emptyAfterAWhile(page);
});

// Run again pressed at each step of the day's computation, as that step
// ends: nothing of the run before is drawn or listed.
for (const step of ['positionAt', 'dayPath', 'events']) {
  test('run again as the day\'s ' + step + ' ends: an empty list and dial', async ({ page }) => {
    await page.evaluate((name) => {
      const own = HelioDay[name];
      let pressed = false;
      HelioDay[name] = async (...args) => {
        const got = await own(...args);
        if (!pressed && window.helioPage.runs.length === 1 && window.helioPage.runs[0].status !== null) {
          pressed = true;
          document.getElementById('again').click();
        }
        return got;
      };
    }, step);
    await typeAnswers(page, expected.answers);
    await emptyAfterAWhile(page);
  });
}

test('a run left by "Zacznij od nowa" writes and reads nothing more', async ({ page }) => {
  await typeAnswers(page, expected.answers.slice(0, 2));
  await waitForRow(page, expectedQuestion(2));
  const before = await page.evaluate(() => ({ out: window.helioPage.runs[0].stdout.length,
                                               reads: window.helioPage.runs[0].reads.length }));
  await page.click('#restart');
  await typeAnswers(page, expected.answers);
  sameSession(await finishedRun(page, 1), 'readme');
  const after = await page.evaluate(() => ({ out: window.helioPage.runs[0].stdout.length,
                                              reads: window.helioPage.runs[0].reads.length }));
  assert.deepEqual(after, before);
});

// Without the clipboard, or with one that refuses, the copy goes through
// the page's own selection.
for (const clipboard of ['refuses', 'missing']) {
  test('copy the session when the clipboard ' + clipboard, async ({ page }) => {
    await typeAnswers(page, expected.answers);
    await finishedRun(page);
    await page.evaluate((how) => {
      window.copiedByCommand = null;
      // The browser's copy command, as it runs: a copy event whose data the
      // page fills.
      document.execCommand = (command) => {
        if (command !== 'copy') return false;
        const data = new DataTransfer();
        document.dispatchEvent(new ClipboardEvent('copy', { clipboardData: data, cancelable: true }));
        window.copiedByCommand = data.getData('text/plain');
        return true;
      };
      if (how === 'refuses') {
        Object.defineProperty(navigator, 'clipboard', { value: { writeText: () => Promise.reject(new Error('no')) } });
      } else {
        Object.defineProperty(navigator, 'clipboard', { value: undefined });
      }
    }, clipboard);
    await page.click('#copy');
    await page.waitForFunction(() => document.getElementById('copied').textContent !== '');
    assert.equal(await page.textContent('#copied'), 'Zapis sesji skopiowano do schowka.');
    assert.equal(await page.evaluate(() => window.copiedByCommand), expected.screen.join('\r\n') + '\r\n');
  });
}

// The page's folder from a static server on this machine, as a web host
// would serve it: the same session, and no request outside the folder.
function serveFolder(folder) {
  const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript',
                  '.css': 'text/css', '.txt': 'text/plain; charset=utf-8' };
  const server = http.createServer((request, response) => {
    const name = path.join(folder, path.normalize(decodeURIComponent(request.url.split('?')[0])));
    if (!name.startsWith(folder) || !fs.existsSync(name) || fs.statSync(name).isDirectory()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(name)] || 'application/octet-stream' });
    fs.createReadStream(name).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

test('from a static server: the same session', async ({ page, seen, base }) => {
  await typeAnswers(page, expected.answers);
  sameSession(await finishedRun(page), 'readme');
  const outside = seen.requests.filter((url) => !url.startsWith(base));
  assert.deepEqual(outside, [], 'requests outside the page folder');
}, { served: true });

async function main() {
  fs.mkdirSync(artifacts, { recursive: true });
  const asRoot = typeof process.getuid === 'function' && process.getuid() === 0;
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    // Chromium's sandbox cannot start for root; any other user keeps it.
    args: asRoot ? ['--no-sandbox'] : [],
  });
  let passed = 0;
  let failed = 0;
  const folder = path.dirname(path.resolve(pagePath));
  const server = await serveFolder(folder);
  const served = 'http://127.0.0.1:' + server.address().port + '/';
  // BROWSER_TESTS, a regular expression, runs the cases whose names match.
  const only = process.env.BROWSER_TESTS ? new RegExp(process.env.BROWSER_TESTS) : null;
  for (const { name, body, options } of cases) {
    if (only && !only.test(name)) continue;
    const opened = await openPage(browser, options.served ? served + 'index.html' : pageUrl, options);
    opened.base = options.served ? served : pageFolder;
    try {
      await body(opened);
      const unexpected = opened.seen.errors.filter((message) => !/ExitStatus/.test(message));
      assert.deepEqual(unexpected, [], 'errors on the page');
      ++passed;
      console.log('ok     ' + name);
    } catch (error) {
      ++failed;
      console.log('FAILED ' + name + '\n  ' + String(error && error.message).split('\n').join('\n  '));
      await opened.page.screenshot({ path: path.join(artifacts, 'browser-failed-' + failed + '.png') })
        .catch(() => {});
    }
    await opened.context.close();
  }
  await browser.close();
  server.close();
  console.log(passed + ' passed, ' + failed + ' failed');
  process.exit(failed === 0 ? 0 : 1);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
