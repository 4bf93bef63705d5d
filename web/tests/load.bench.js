// How long the page takes from the start of its load until the first
// question is on the screen, in headless Chromium, and how much of it is
// the program's own start (from HelioFinder() to its first read). A
// measurement, not a test: it prints the median and the spread.
//
//   node load.bench.js PAGE [RUNS]
'use strict';

const path = require('path');
const { pathToFileURL } = require('url');
const { chromium } = require('playwright-core');

const [pagePath, runsText] = process.argv.slice(2);
const runs = Number(runsText || 20);
const FIRST_QUESTION = ' Podaj szerokosc geograficzna:';

function summary(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const at = (fraction) => sorted[Math.min(sorted.length - 1, Math.floor(fraction * sorted.length))];
  return 'median ' + at(0.5).toFixed(1) + ' ms (min ' + sorted[0].toFixed(1) +
         ', 90th percentile ' + at(0.9).toFixed(1) + ')';
}

async function main() {
  const asRoot = typeof process.getuid === 'function' && process.getuid() === 0;
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: asRoot ? ['--no-sandbox'] : [],
  });
  const url = pathToFileURL(path.resolve(pagePath)).href;
  const toQuestion = [];
  const program = [];
  for (let i = 0; i < runs; ++i) {
    const context = await browser.newContext({ offline: true });
    const page = await context.newPage();
    await page.goto(url, { waitUntil: 'commit' });
    // performance.now() counts from the navigation's start.
    const shown = await page.waitForFunction((question) => {
      if (!window.helioPage) return null;
      const rows = window.helioPage.screen();
      return rows[rows.length - 1] === question ? performance.now() : null;
    }, FIRST_QUESTION, { polling: 'raf' });
    toQuestion.push(await shown.jsonValue());
    program.push(await page.evaluate(() => {
      const run = window.helioPage.runs[0];
      return run.firstRead - run.started;
    }));
    await context.close();
  }
  await browser.close();
  console.log('load to the first question: ' + summary(toQuestion));
  console.log('of which the program, HelioFinder() to its first read: ' + summary(program));
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
