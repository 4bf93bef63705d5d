// The Sun's path over the answered UT day, and its sunrise, culmination and
// sunset, from the program's own computation: a module of the program of
// its own, never run, whose HELIO_PositionAt makes the dialogue's calls for
// one moment. A moment whose computation ends in a failure report gives no
// point; it ends that module alone, and the next moment gets a fresh one.
(function () {
  'use strict';

  const MINUTES_PER_DAY = 24 * 60;
  const SECONDS_PER_DAY = 24 * 60 * 60;
  // Sunrise and sunset as almanacs give them: the upper limb on the horizon
  // with the standard refraction, when the program's refracted elevation of
  // the centre is -16 minutes of arc (its refraction at the horizon is 34').
  const UPPER_LIMB = -16 / 60;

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

  // The answers with the moment a whole number of seconds into the UT day
  // (or before it, or after it), given as the dialogue takes it: hour,
  // minutes and seconds.
  function momentOf(answers, second) {
    const hour = Math.floor(second / 3600);
    const rest = second - 3600 * hour;
    return { ...answers, hour, minutes: Math.floor(rest / 60), seconds: rest % 60 };
  }

  async function elevationAt(answers, second) {
    const at = await positionAt(momentOf(answers, second));
    return at === null ? -Infinity : at.elevation;
  }

  // The positions each minute of the UT day of the answers, 0:00 to 24:00;
  // null when a moment's computation fails. What fails one is an answer
  // other than the time of day (a year, a day or a latitude beyond what the
  // computation carries), so it fails them all.
  async function dayPath(answers) {
    const points = [];
    for (let minute = 0; minute <= MINUTES_PER_DAY; ++minute) {
      const at = await positionAt(momentOf(answers, minute * 60));
      if (at === null) return null;
      points.push({ minute, elevation: at.elevation, azimuth: at.azimuth });
    }
    return points;
  }

  const up = (elevation) => elevation > UPPER_LIMB;

  // The second, between a second on one side of the upper limb's crossing
  // and one on the other, at which the Sun stands on the later side first.
  async function crossing(answers, before, after) {
    const side = up((await positionAt(momentOf(answers, before))).elevation);
    while (after - before > 1) {
      const middle = Math.floor((before + after) / 2);
      const at = await positionAt(momentOf(answers, middle));
      if (at !== null && up(at.elevation) === side) before = middle;
      else after = middle;
    }
    return after;
  }

  // The highest point between two seconds that hold it, to the second:
  // where the elevation a minute later stops exceeding the elevation a
  // minute earlier, found by halving.
  async function highestBetween(answers, low, high) {
    while (high - low > 1) {
      const middle = Math.floor((low + high) / 2);
      if (await elevationAt(answers, middle + 60) > await elevationAt(answers, middle - 60)) low = middle;
      else high = middle;
    }
    return { second: high, elevation: await elevationAt(answers, high) };
  }

  // Where the upper limb crosses the horizon, to the second, and the
  // culmination, in the order of the UT day; or that the Sun stays up or
  // down the whole day.
  async function events(answers, points) {
    const found = [];
    for (let i = 1; i < points.length; ++i) {
      const was = up(points[i - 1].elevation);
      const is = up(points[i].elevation);
      if (was === is) continue;
      const second = await crossing(answers, points[i - 1].minute * 60, points[i].minute * 60);
      if (second < SECONDS_PER_DAY) found.push({ kind: is ? 'rise' : 'set', second });
    }
    // A minute higher than the one before and not lower than the one after
    // (the minutes either side of the day included) holds a highest point.
    // The culmination is the highest of those inside the UT day; where none
    // falls inside, the nearest one, just before the day or just after it.
    const before = await elevationAt(answers, -60);
    const after = await elevationAt(answers, SECONDS_PER_DAY + 60);
    let top = null;
    let nearest = null;
    const outside = (second) => (second < 0 ? -second : second - (SECONDS_PER_DAY - 1));
    for (let i = 0; i < points.length; ++i) {
      const elevation = points[i].elevation;
      const previous = i > 0 ? points[i - 1].elevation : before;
      const next = i + 1 < points.length ? points[i + 1].elevation : after;
      if (!(elevation > previous && elevation >= next)) continue;
      const second = points[i].minute * 60;
      const highest = await highestBetween(answers, second - 60, second + 60);
      if (highest.second >= 0 && highest.second < SECONDS_PER_DAY) {
        if (!top || highest.elevation > top.elevation) top = highest;
      } else if (!nearest || outside(highest.second) < outside(nearest.second)) {
        nearest = highest;
      }
    }
    top = top || nearest || { second: 0, elevation: points[0].elevation };
    found.push({ kind: 'top', second: top.second, elevation: top.elevation });
    found.sort((a, b) => a.second - b.second);
    const day = points.filter((point) => point.minute < MINUTES_PER_DAY);
    const above = day.filter((point) => up(point.elevation)).length;
    return { events: found,
             always: found.length === 1 ? (above === day.length ? 'up' : above === 0 ? 'down' : null)
                                        : null };
  }

  const two = (n) => String(n).padStart(2, '0');

  // A second of the UT day as the list shows it: rounded to the minute,
  // and named by the day it falls in where that is not the UT day itself.
  function clock(second) {
    const minute = Math.round(second / 60);
    if (minute >= MINUTES_PER_DAY) return clock(second - SECONDS_PER_DAY) + ' następnego dnia';
    if (minute < 0) return clock(second + SECONDS_PER_DAY) + ' poprzedniego dnia';
    return two(Math.floor(minute / 60)) + ':' + two(minute % 60) + ' UT';
  }

  // The date the answers select, when they select one: whole numbers, a
  // month of 1 to 12 and a day the month has (February as the program
  // counts it, 29 days in every fourth year), a year the browser's
  // calendar holds.
  function dateOf(answers) {
    const { year, month, day } = answers;
    if (!Number.isInteger(year) || year < 1 || year > 9999) return null;
    if (!Number.isInteger(month) || month < 1 || month > 12) return null;
    const lengths = [31, year % 4 === 0 ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31];
    if (!Number.isInteger(day) || day < 1 || day > lengths[month - 1]) return null;
    return { year, month, day };
  }

  // The instant of a second of the answered UT day.
  function instantOf(date, second) {
    const at = new Date(0);
    at.setUTCFullYear(date.year, date.month - 1, date.day);
    at.setUTCHours(0, 0, 0, 0);
    return new Date(at.getTime() + second * 1000);
  }

  // What a clock in a time zone shows at an instant: the time, the zone's
  // short name and, where it is not the UT date's, the date.
  function zoneClock(instant, zone, date) {
    const parts = {};
    const format = new Intl.DateTimeFormat('pl-PL', {
      timeZone: zone, year: 'numeric', month: '2-digit', day: '2-digit',
      hour: '2-digit', minute: '2-digit', hourCycle: 'h23', timeZoneName: 'short' });
    for (const part of format.formatToParts(instant)) parts[part.type] = part.value;
    const sameDay = Number(parts.day) === date.day && Number(parts.month) === date.month;
    return parts.hour + ':' + parts.minute + ' ' + parts.timeZoneName +
           (sameDay ? '' : ' (' + parts.day + '.' + parts.month + ')');
  }

  // The zone's offset from UT at an instant, in minutes.
  function offsetOf(instant, zone) {
    const parts = {};
    const format = new Intl.DateTimeFormat('en-GB', {
      timeZone: zone, year: 'numeric', month: 'numeric', day: 'numeric',
      hour: 'numeric', minute: 'numeric', second: 'numeric', hourCycle: 'h23' });
    for (const part of format.formatToParts(instant)) parts[part.type] = Number(part.value);
    const shown = new Date(0);
    shown.setUTCFullYear(parts.year, parts.month - 1, parts.day);
    shown.setUTCHours(parts.hour, parts.minute, parts.second, 0);
    return Math.round((shown.getTime() - Math.floor(instant.getTime() / 1000) * 1000) / 60000);
  }

  const POLAND = 'Europe/Warsaw';
  const ownZone = () => Intl.DateTimeFormat().resolvedOptions().timeZone;

  // A minute of the UT day rounded as the list shows it, in UT, in Polish
  // time and in the user's own zone where that shows another time.
  function clocks(date, second) {
    const shown = clock(second);
    if (!date) return shown;
    const instant = instantOf(date, Math.round(second / 60) * 60);
    let text = shown + ', w Polsce ' + zoneClock(instant, POLAND, date);
    const own = ownZone();
    if (own && own !== POLAND && offsetOf(instant, own) !== offsetOf(instant, POLAND)) {
      text += ', u Ciebie ' + zoneClock(instant, own, date);
    }
    return text;
  }

  // A number in Polish prose: a decimal comma, a minus sign.
  function prose(text) {
    return text.replace('-', '−').replace('.', ',');
  }

  // The day's times as the page lists them, in the order of the UT day.
  function timesOf(found, answers) {
    const date = answers ? dateOf(answers) : null;
    const lines = found.events.map((event) => {
      if (event.kind === 'top') {
        return 'Górowanie: ' + clocks(date, event.second) + '; wysokość ' +
               prose(event.elevation.toFixed(1)) + '°';
      }
      return (event.kind === 'rise' ? 'Wschód Słońca: ' : 'Zachód Słońca: ') + clocks(date, event.second);
    });
    if (found.always === 'up') lines.unshift('Tego dnia Słońce nie zachodzi.');
    if (found.always === 'down') lines.unshift('Tego dnia Słońce nie wschodzi.');
    return lines;
  }

  // What the list says first: that its times are those of one UT day.
  function headingOf(answers) {
    const date = dateOf(answers);
    return date ? 'Doba ' + two(date.day) + '.' + two(date.month) + '.' + date.year +
                  ' według czasu uniwersalnego (UT), w kolejności tej doby:'
                : 'Doba UT, którą wybrały odpowiedzi, w kolejności tej doby:';
  }

  // What an hour given in Polish time is in UT on the answered date:
  // "21.06.2026: godzina w Polsce − 2 = UT"; on the days the clocks change,
  // both offsets with the UT hour of the change.
  function hourHelpOf(answers) {
    const date = dateOf(answers);
    if (!date) return null;
    const offset = (second) => offsetOf(instantOf(date, second), POLAND);
    const said = (minutes) => {
      const sign = minutes >= 0 ? '−' : '+';
      const size = Math.abs(minutes);
      return sign + ' ' + Math.floor(size / 60) + (size % 60 ? ':' + two(size % 60) : '');
    };
    const head = two(date.day) + '.' + two(date.month) + '.' + date.year + ': ';
    const first = offset(0);
    const last = offset(SECONDS_PER_DAY - 1);
    if (first === last) return head + 'godzina w Polsce ' + said(first) + ' = UT';
    let before = 0;
    let after = SECONDS_PER_DAY - 1;
    while (after - before > 1) {
      const middle = Math.floor((before + after) / 2);
      if (offset(middle) === first) before = middle;
      else after = middle;
    }
    return head + 'do ' + clock(after).replace(' UT', '') + ' UT godzina w Polsce ' + said(first) +
           ' = UT, od tej chwili godzina w Polsce ' + said(last) + ' = UT';
  }

  window.HelioDay = { positionAt, dayPath, events, timesOf, headingOf, hourHelpOf, dateOf, clock,
                      prose, UPPER_LIMB };
})();
