// The Sun's path over the answered UT day, from the program's own
// computation: a module of the program of its own, never run, whose
// HELIO_PositionAt makes the dialogue's calls for one moment. A moment whose
// computation ends in a failure report gives no point; it ends that module
// alone, and the next moment gets a fresh one.
(function () {
  'use strict';

  const MINUTES_PER_DAY = 24 * 60;
  const MOST_FAILURES = 10;  // moments that may fail before the day is given up

  // One plain number, as the program reads it and as a person writes one:
  // a sign, digits with at most one point, an exponent with a letter.
  const PLAIN = /^\s*[+-]?(\d+\.?\d*|\.\d+)([eEdD][+-]?\d+)?\s*$/;

  // The answer a typed line stores, when it is one plain number: the
  // nearest double, then the nearest float.
  function answerOf(line) {
    if (!PLAIN.test(line)) return null;
    return Math.fround(Number(line.trim().replace(/[dD]/, 'e')));
  }

  // The eight answers from the typed lines, or null unless each of the
  // lines that carried one is one plain number.
  function answersOf(lines) {
    const given = lines.filter((line) => line.trim() !== '');
    if (given.length < 8) return null;
    const values = given.slice(0, 8).map(answerOf);
    if (values.some((value) => value === null)) return null;
    const [latitude, longitude, year, month, day, hour, minutes, seconds] = values;
    return { latitude, longitude, year, month, day, hour, minutes, seconds };
  }

  // Takes the program's report and anything else it writes, and reads nothing.
  const silent = {
    isDevice: () => false,
    read: () => ({ bytes: new Uint8Array(0), error: '' }),
    write: (stream, bytes) => ({ count: bytes.length, error: '' }),
    discardTyped() {},
  };
  let module = null;

  async function calculator() {
    if (!module) {
      module = await HelioFinder({ noInitialRun: true, helioHost: silent,
                                   quit: (status, thrown) => { throw thrown; } });
    }
    return module;
  }

  // The Sun's position for these answers, as the dialogue computes and
  // prints it; null when the computation ends in a failure report.
  async function positionAt(a) {
    const m = await calculator();
    try {
      const at = m._HELIO_PositionAt(a.latitude, a.longitude, a.year, a.month, a.day,
                                     a.hour, a.minutes, a.seconds);
      return { elevation: m.HEAPF32[at >> 2], azimuth: m.HEAPF32[(at >> 2) + 1],
               record: m.UTF8ToString(at + 8) };
    } catch (error) {
      module = null;  // a failure report has ended that module
      return null;
    }
  }

  // The positions each minute of the UT day of the answers, 0:00 to 24:00.
  async function dayPath(answers) {
    const points = [];
    let failures = 0;
    for (let minute = 0; minute <= MINUTES_PER_DAY; ++minute) {
      const moment = { ...answers, hour: Math.floor(minute / 60), minutes: minute % 60,
                       seconds: 0 };
      const at = await positionAt(moment);
      if (at === null) {
        if (++failures > MOST_FAILURES) return null;
        continue;
      }
      points.push({ minute, elevation: at.elevation, azimuth: at.azimuth });
    }
    return points;
  }

  // Where the path crosses the horizon, and its highest point.
  function events(points) {
    const crossings = [];
    for (let i = 1; i < points.length; ++i) {
      const before = points[i - 1].elevation >= 0;
      const after = points[i].elevation >= 0;
      if (before !== after) crossings.push({ kind: after ? 'rise' : 'set', minute: points[i].minute });
    }
    const highest = points.reduce((best, point) => (point.elevation > best.elevation ? point : best));
    const up = points.filter((point) => point.elevation >= 0).length;
    return { crossings, highest, always: up === points.length ? 'up' : up === 0 ? 'down' : null };
  }

  function clock(minute) {
    const two = (n) => String(n).padStart(2, '0');
    return two(Math.floor(minute / 60)) + ':' + two(minute % 60) + ' UT';
  }

  // The day's times as the page lists them, in the order of the day.
  function timesOf(found) {
    const times = found.crossings.map((crossing) => ({
      minute: crossing.minute,
      text: (crossing.kind === 'rise' ? 'Wschód Słońca: ' : 'Zachód Słońca: ') +
            clock(crossing.minute),
    }));
    times.push({ minute: found.highest.minute,
                 text: 'Górowanie: ' + clock(found.highest.minute) + ', wysokość ' +
                       found.highest.elevation.toFixed(1) + '°' });
    times.sort((a, b) => a.minute - b.minute);
    const lines = times.map((time) => time.text);
    if (found.always === 'up') lines.unshift('Tego dnia Słońce nie zachodzi.');
    if (found.always === 'down') lines.unshift('Tego dnia Słońce nie wschodzi.');
    return lines;
  }

  window.HelioDay = { answersOf, positionAt, dayPath, events, timesOf, clock };
})();
