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
    for (const elevation of [90, 45, 0, -45]) {
      const label = element('text', { class: 'ring-label', x: 3, y: -radius(elevation) - 3,
                                      'data-elevation': elevation },
                            (elevation < 0 ? '−' + -elevation : elevation) + '°');
      dial.append(label);
    }
    // East and west stand beside the circle, north and south above and below.
    const directions = [['Pn', 'Północ', 0, 'middle'], ['Wsch', 'Wschód', 90, 'start'],
                        ['Pd', 'Południe', 180, 'middle'], ['Zach', 'Zachód', 270, 'end']];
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
    for (const p of points) {
      if (p.minute % 60 !== 0) continue;
      const at = point(p.elevation, p.azimuth);
      const hour = p.minute / 60;
      const mark = element('circle', { class: 'hour', r: 2.5, cx: at.x, cy: at.y, 'data-hour': hour });
      mark.append(element('title', {}, hour + ':00 UT'));
      dial.append(mark);
      if (hour % 3 === 0 && hour < 24) {
        dial.append(element('text', { class: 'hour-label', x: at.x + 4, y: at.y - 4 }, String(hour)));
      }
    }
  }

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
