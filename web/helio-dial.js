// The sky dial: the sky seen from above, the zenith in the middle, the
// horizon on the solid circle and the nadir on the outer one; north up,
// east to the right. The sky above the horizon takes most of the radius,
// the sky below it a thinner band outside.
(function () {
  'use strict';

  const HORIZON = 84;  // the horizon's radius
  const NADIR = 104;   // the outer circle's
  const COMPASS = 118; // where north and south stand
  const SVG = 'http://www.w3.org/2000/svg';

  // Distance from the middle: above the horizon in proportion to 90 degrees
  // less the elevation, below it in proportion to the depth.
  function radius(elevation) {
    return elevation >= 0 ? (HORIZON * (90 - elevation)) / 90
                          : HORIZON + ((NADIR - HORIZON) * -elevation) / 90;
  }

  function point(elevation, azimuth) {
    const distance = radius(elevation);
    const turn = (azimuth * Math.PI) / 180;
    return { x: distance * Math.sin(turn), y: -distance * Math.cos(turn) };
  }

  function element(name, attributes, text) {
    const made = document.createElementNS(SVG, name);
    for (const [key, value] of Object.entries(attributes)) made.setAttribute(key, String(value));
    if (text !== undefined) made.textContent = text;
    return made;
  }

  // The rings, their labels and the four directions, each named in full in
  // its title.
  function drawSky(dial) {
    dial.replaceChildren();
    dial.append(element('circle', { class: 'below', r: NADIR }));
    dial.append(element('circle', { class: 'horizon', r: radius(0) }));
    dial.append(element('circle', { class: 'ring', r: radius(45), 'data-elevation': 45 }));
    dial.append(element('circle', { class: 'ring', r: radius(-45), 'data-elevation': -45,
                                    'stroke-dasharray': '3 3' }));
    dial.append(element('line', { class: 'ring', x1: 0, y1: -NADIR, x2: 0, y2: NADIR }));
    dial.append(element('line', { class: 'ring', x1: -NADIR, y1: 0, x2: NADIR, y2: 0 }));
    // The rings' labels each on a ray of its own, so that the close rings of
    // the horizon and of -45 degrees keep their labels apart.
    for (const [elevation, azimuth, anchor] of [[90, 0, 'start'], [45, 20, 'start'],
                                                [0, 20, 'start'], [-45, 340, 'end']]) {
      const at = point(elevation, azimuth);
      const label = element('text', { class: 'ring-label', x: at.x + (anchor === 'end' ? -2 : 3),
                                      y: at.y - 3, 'text-anchor': anchor,
                                      'data-elevation': elevation },
                            (elevation < 0 ? '−' + -elevation : elevation) + '°');
      dial.append(label);
    }
    // East and west stand beside the circle, north and south above and below.
    const directions = [['Pn.', 'Północ', 0, 'middle'], ['Wsch.', 'Wschód', 90, 'start'],
                        ['Pd.', 'Południe', 180, 'middle'], ['Zach.', 'Zachód', 270, 'end']];
    for (const [short, name, azimuth, anchor] of directions) {
      const turn = (azimuth * Math.PI) / 180;
      const away = anchor === 'middle' ? COMPASS : NADIR + 5;
      const label = element('text', {
        class: 'direction', 'text-anchor': anchor, 'dominant-baseline': 'middle',
        x: away * Math.sin(turn), y: -away * Math.cos(turn), 'data-azimuth': azimuth,
      }, short);
      label.append(element('title', {}, name));
      dial.append(label);
    }
  }

  // The day's path, solid above the horizon and dashed below, with a mark
  // at every full hour and the hour written at every third.
  function drawPath(dial, points) {
    const segments = [];
    let segment = null;
    let previous = null;
    for (const p of points) {
      const above = p.elevation >= 0;
      const at = point(p.elevation, p.azimuth);
      if (!segment || segment.above !== above) {
        // A stretch starts where the one before ended: the path stays whole.
        segment = { above, points: previous ? [previous] : [] };
        segments.push(segment);
      }
      segment.points.push(at);
      previous = at;
    }
    for (const segment of segments) {
      dial.append(element('polyline', {
        class: segment.above ? 'path' : 'path path-below',
        points: segment.points.map((q) => q.x.toFixed(2) + ',' + q.y.toFixed(2)).join(' '),
      }));
    }
    const taken = Array.from(dial.querySelectorAll('text')).map(boxOf);
    for (const p of points) {
      if (p.minute % 60 !== 0) continue;
      const at = point(p.elevation, p.azimuth);
      const hour = p.minute / 60;
      const mark = element('circle', { class: 'hour', r: 2.5, cx: at.x, cy: at.y, 'data-hour': hour });
      mark.append(element('title', {}, hour < 24 ? String(hour).padStart(2, '0') + ':00 UT'
                                                 : '00:00 UT następnego dnia'));
      dial.append(mark);
      // Every third hour written beside its mark where it overlaps no other
      // label; 24:00 is the next day's 0:00, which the 0 names.
      if (hour % 3 !== 0 || hour >= 24) continue;
      for (const [dx, dy, anchor] of PLACES) {
        const label = element('text', { class: 'hour-label', x: at.x + dx, y: at.y + dy,
                                        'text-anchor': anchor, 'data-hour': hour }, String(hour));
        const box = boxOf(label);
        if (inside(box) && taken.every((other) => !overlap(box, other))) {
          dial.append(label);
          taken.push(box);
          break;
        }
      }
    }
  }

  // Where an hour's label may stand beside its mark, in the order tried:
  // the offset of its anchor, and which end of the text the anchor is.
  const PLACES = [[5, -5, 'start'], [5, 14, 'start'], [-5, -5, 'end'], [-5, 14, 'end'],
                  [0, -8, 'middle'], [0, 18, 'middle'], [9, 5, 'start'], [-9, 5, 'end'],
                  [10, -10, 'start'], [10, 19, 'start'], [-10, -10, 'end'], [-10, 19, 'end'],
                  [0, -14, 'middle'], [0, 24, 'middle'], [15, 5, 'start'], [-15, 5, 'end']];
  const FONT = 14;           // the labels' size, as the page's style sets it
  const CHARACTER = 0.62;    // a wide character's width, in font sizes
  const WIDE = 165;          // half the drawing's width
  const HIGH = 150;          // half its height

  // The room a label takes: its text's width at the widest characters, and
  // the font's height, most of it above the baseline.
  function boxOf(label) {
    const x = Number(label.getAttribute('x'));
    const y = Number(label.getAttribute('y'));
    const width = label.firstChild.textContent.length * CHARACTER * FONT;
    const anchor = label.getAttribute('text-anchor') || 'start';
    const left = anchor === 'start' ? x : anchor === 'end' ? x - width : x - width / 2;
    const middle = label.getAttribute('dominant-baseline') === 'middle';
    const top = middle ? y - 0.6 * FONT : y - 0.95 * FONT;
    return { left, right: left + width, top, bottom: top + 1.2 * FONT };
  }

  // Labels closer than a gap would read as one ("0" beside "0°" as "00°").
  const GAP = 3;
  const overlap = (a, b) => a.left < b.right + GAP && b.left < a.right + GAP &&
                            a.top < b.bottom && b.top < a.bottom;
  const inside = (box) => box.left >= -WIDE && box.right <= WIDE && box.top >= -HIGH && box.bottom <= HIGH;

  // The printed position, as a marker.
  function drawSun(dial, angles) {
    const at = point(angles.elevation, angles.azimuth);
    dial.append(element('circle', {
      class: 'sun', r: 6, cx: at.x, cy: at.y,
      'data-elevation': angles.elevation, 'data-azimuth': angles.azimuth,
    }));
  }

  window.HelioDial = { radius, point, drawSky, drawPath, drawSun, HORIZON, NADIR };
})();
