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
async function openPage(browser, url) {
  // From a file the page needs no network at all.
  const context = await browser.newContext({ offline: url.startsWith('file:') });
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
    const opened = await openPage(browser, options.served ? served + 'index.html' : pageUrl);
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
