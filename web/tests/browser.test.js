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
// (default /usr/bin/chromium); nothing is downloaded.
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
async function openPage(browser, url, viewport) {
  // From a file the page needs no network at all.
  const context = await browser.newContext({ offline: url.startsWith('file:'),
                                             ...(viewport ? { viewport } : {}) });
  const page = await context.newPage();
  const seen = { requests: [], errors: [] };
  page.on('request', (request) => seen.requests.push(request.url()));
  page.on('pageerror', (error) => seen.errors.push(error.message));
  await page.goto(url);
  await page.waitForFunction(() => window.helioPage && window.helioPage.runs.length > 0);
  return { page, seen, context };
}

async function waitForRow(page, row) {
  await page.waitForFunction((wanted) => {
    const rows = window.helioPage.screen();
    return rows.length > 0 && rows[rows.length - 1].trimEnd() === wanted;
  }, row.trimEnd(), { timeout: 10000 });
}

async function typeAnswers(page, answers) {
  for (let i = 0; i < answers.length; ++i) {
    await waitForRow(page, expectedQuestion(i));
    await page.keyboard.type(answers[i]);
    await page.keyboard.press('Enter');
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
  assert.equal(await page.textContent('#status'), 'Program zakończył pracę, kod wyjścia 0.');
  await page.screenshot({ path: path.join(artifacts, 'browser-readme.png'), fullPage: true });
});

test('ab cd: not a number, F6103', async ({ page }) => {
  await waitForRow(page, expectedQuestion(0));
  await page.keyboard.type('ab cd');
  await page.keyboard.press('Enter');
  sameSession(await finishedRun(page), 'ab cd');
  assert.equal(await page.textContent('#status'),
               'Program zakończył pracę z błędem, kod wyjścia 1.');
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
  assert.match(await page.textContent('#dial-caption'), /wysokość 57\.2°, azymut 216\.4°/);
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

test('a screen reader hears each question, the result and the status', async ({ page }) => {
  await waitForSpoken(page, expectedQuestion(0).trim());
  for (let i = 0; i < expected.answers.length; ++i) {
    await waitForRow(page, expectedQuestion(i));
    await page.keyboard.type(expected.answers[i]);
    await page.keyboard.press('Enter');
    if (i + 1 < expected.answers.length) await waitForSpoken(page, expectedQuestion(i + 1).trim());
  }
  await finishedRun(page);
  assert.match(await waitForSpoken(page, '57.2 216.4'), /57\.2 216\.4/);
  const tree = await page.locator('body').ariaSnapshot();
  assert.match(tree, /textbox "Odpowiedź dla programu"/);
  assert.match(tree, /status: Program zakończył pracę, kod wyjścia 0\./);
  assert.match(tree, /img "Słońce nad horyzontem: wysokość 57\.2°, azymut 216\.4°/);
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

for (const [width, height] of [[375, 667], [360, 640], [1920, 1080]]) {
  test('at ' + width + ' x ' + height + ': no wider than the screen, the first question in view',
    async ({ page }) => {
      await waitForRow(page, expectedQuestion(0));
      const seen = await page.evaluate(() => {
        const row = Array.from(document.querySelectorAll('#terminal .xterm-rows > div'))
          .find((line) => line.textContent.includes('Podaj szerokosc'));
        const box = row.getBoundingClientRect();
        const screen = document.querySelector('#terminal .xterm-screen').getBoundingClientRect();
        const holder = document.getElementById('terminal-box');
        return { width: document.documentElement.scrollWidth, inner: window.innerWidth,
                 top: box.top, bottom: box.bottom, right: box.right, height: window.innerHeight,
                 columns: screen.width, room: holder.clientWidth, scrolls: holder.scrollWidth,
                 font: parseFloat(getComputedStyle(row).fontSize) };
      });
      assert.ok(seen.width <= seen.inner, 'document ' + seen.width + ' px wide');
      assert.ok(seen.top >= 0 && seen.bottom <= seen.height, 'the first question at ' + seen.top);
      assert.ok(seen.right <= seen.inner, 'the question cut at the right');
      assert.ok(seen.font >= 7, 'font of ' + seen.font + ' px');
      assert.ok(seen.columns <= seen.room || seen.scrolls > seen.room, 'every column reachable');
      await page.screenshot({ path: path.join(artifacts, 'browser-' + width + 'x' + height + '.png') });
    }, { viewport: { width, height } });
}

// Each report with the Polish words of the failure tables.
for (const [name, answers, code] of [['ab cd', ['ab cd'], 'F6103'],
                                     ['140 characters', ['5'.repeat(140)], 'F6407'],
                                     ['a year of 1e36', ['52.25', '21', '1e36', '6', '21', '12', '0', '0'],
                                      'M6104']]) {
  test('a failure explained in Polish: ' + name, async ({ page }) => {
    await typeAnswers(page, answers);
    await finishedRun(page);
    assert.equal(await page.textContent('#explanation'), expected.explanations[code]);
  });
}

test('a failure explained in Polish: Ctrl-D', async ({ page }) => {
  await waitForRow(page, expectedQuestion(0));
  await page.keyboard.press('Control+D');
  await finishedRun(page);
  assert.equal(await page.textContent('#explanation'), expected.explanations.F6501);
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
      return { fonts, directions, rings,
               markers, outer, horizon };
    });
    assert.ok(drawn.fonts.every((size) => size >= 14), 'label sizes ' + drawn.fonts);
    assert.deepEqual(Object.fromEntries(Object.entries(drawn.directions).map(([k, v]) => [k, v.title])),
                     { Pn: 'Północ', Wsch: 'Wschód', Pd: 'Południe', Zach: 'Zachód' });
    assert.ok(drawn.directions.Pn.y < 0 && drawn.directions.Pd.y > 0, 'north up, south down');
    assert.ok(drawn.directions.Wsch.x > 0 && drawn.directions.Zach.x < 0, 'east right, west left');
    assert.ok(drawn.horizon >= 0.75 * drawn.outer, 'the sky above the horizon has most of the dial');
    const radius = (e) => (e >= 0 ? drawn.horizon * (90 - e) / 90
                                  : drawn.horizon + (drawn.outer - drawn.horizon) * -e / 90);
    for (const [elevation, r] of drawn.rings) assert.ok(Math.abs(r - radius(elevation)) < 1e-9);
    for (const m of drawn.markers) {
      const azimuth = (Math.atan2(m.x, -m.y) * 180 / Math.PI + 360) % 360;
      assert.ok(Math.abs(azimuth - m.azimuth) < 1e-9, 'azimuth ' + m.azimuth + ' drawn ' + azimuth);
      assert.ok(Math.abs(Math.hypot(m.x, m.y) - radius(m.elevation)) < 1e-9, 'elevation ' + m.elevation);
      const side = m.azimuth > 0 && m.azimuth < 180 ? 'Wsch' : m.azimuth > 180 ? 'Zach' : null;
      if (side) assert.ok(Math.sign(m.x) === Math.sign(drawn.directions[side].x), side + ' side');
      const end = m.azimuth > 90 && m.azimuth < 270 ? 'Pd' : m.azimuth !== 90 ? 'Pn' : null;
      if (end) assert.ok(Math.sign(m.y) === Math.sign(drawn.directions[end].y), end + ' side');
    }
  });

test('the moment now in UT stands beside the questions', async ({ page }) => {
  const now = await page.textContent('#now');
  const date = new Date();
  assert.ok(now.startsWith('rok ' + date.getUTCFullYear() + ', miesiąc ' + (date.getUTCMonth() + 1)), now);
});

// The day's path from the program's own computation.
async function dayOf(page, answers) {
  await typeAnswers(page, answers);
  await finishedRun(page);
  await page.waitForFunction(() => window.helioPage.runs[0].day !== null, null, { timeout: 20000 });
  return page.evaluate(() => {
    const day = window.helioPage.runs[0].day;
    return { drawn: day.drawn, lines: day.lines || [day.said], count: day.points ? day.points.length : 0,
             noon: day.points ? day.points[720] : null,
             marks: document.querySelectorAll('#dial .hour').length,
             shown: Array.from(document.querySelectorAll('#day-times li')).map((li) => li.textContent) };
  });
}

test('the day\'s path: the README example, with sunrise, culmination and sunset', async ({ page }) => {
  const day = await dayOf(page, expected.answers);
  assert.equal(day.drawn, true, day.lines.join(' / '));
  assert.equal(day.count, 24 * 60 + 1);
  assert.equal(day.marks, 25, 'a mark every full hour');
  assert.equal(day.noon.elevation.toFixed(1), '57.2');
  assert.equal(day.noon.azimuth.toFixed(1), '216.4');
  assert.deepEqual(day.shown, day.lines);
  const [rise, top, set] = day.lines;
  const minute = (line) => { const [, h, m] = /(\d\d):(\d\d) UT/.exec(line); return 60 * h + Number(m); };
  assert.match(rise, /^Wschód Słońca: 02:\d\d UT$/);
  assert.match(top, /^Górowanie: 10:\d\d UT, wysokość 61\.\d°$/);
  assert.match(set, /^Zachód Słońca: 18:\d\d UT$/);
  assert.ok(Math.abs((minute(rise) + minute(set)) / 2 - minute(top)) <= 5, 'noon half-way ' + day.lines);
});

for (const [month, line] of [['6', 'Tego dnia Słońce nie zachodzi.'], ['12', 'Tego dnia Słońce nie wschodzi.']]) {
  test('the day\'s path at 78 N in month ' + month + ': ' + line, async ({ page }) => {
    const day = await dayOf(page, ['78', '15', '2004', month, '21', '12', '0', '0']);
    assert.equal(day.drawn, true);
    assert.equal(day.lines[0], line);
    assert.ok(day.lines.every((text) => !/Wschód Słońca|Zachód Słońca/.test(text)));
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

test('the day\'s path is drawn only from plain numbers', async ({ page }) => {
  const day = await dayOf(page, ['52.25 N'].concat(expected.answers.slice(1)));
  assert.equal(day.drawn, false);
  assert.match(day.lines[0], /nie każda odpowiedź jest jedną zwykłą liczbą/);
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
  for (const { name, body, options } of cases) {
    const opened = await openPage(browser, options.served ? served + 'index.html' : pageUrl,
                                  options.viewport);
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
