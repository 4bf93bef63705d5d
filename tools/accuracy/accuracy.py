#!/usr/bin/env python3
"""Measures how far SOLAR_Angles lies from a high-precision reference.

Usage: accuracy.py PATH-TO-SOLAR_GRID PATH-TO-HELIO_FINDER OUTPUT-DIRECTORY [POINTS]

Draws a fixed random sample of places and moments (years 1900 to 2100, every
hour of the day, latitudes -89 to 89, longitudes round the globe), computes
each with the program's own code (solar_grid: the float results and the
result line's fields) and with astropy, and writes accuracy.md, its HTML
page (accuracy.html) and its plots into OUTPUT-DIRECTORY. A part of the
sample also runs through the program itself, whose printed result lines
must match solar_grid's fields.

astropy runs offline: no IERS download, its bundled tables only, and where
they end the degraded values are accepted (what that costs is measured and
written into the report).
"""

import calendar
import importlib.util
import os
import subprocess
import sys
import warnings

# What the report needs beyond the standard library, and the Debian package
# of each, named before anything is imported.
_NEEDED = {"numpy": "python3-numpy", "astropy": "python3-astropy",
           "matplotlib": "python3-matplotlib"}
_MISSING = [package for module, package in _NEEDED.items()
            if importlib.util.find_spec(module) is None]
if _MISSING:
    sys.exit("The accuracy report needs %s (Debian: apt install %s), or set "
             "HELIO_ACCURACY_PYTHON to a Python that has them."
             % (", ".join(m for m, p in _NEEDED.items() if p in _MISSING), " ".join(_MISSING)))

import numpy as np  # noqa: E402

from astropy.utils import iers  # noqa: E402

iers.conf.auto_download = False
iers.conf.auto_max_age = None
iers.conf.iers_degraded_accuracy = "ignore"

import astropy.units as u  # noqa: E402  (after the IERS settings)
from astropy.coordinates import AltAz, EarthLocation, get_sun  # noqa: E402
from astropy.time import Time  # noqa: E402

import matplotlib  # noqa: E402

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

SEED = 20261221
POINTS = 120000
# Moments of the sample that also run through the program itself.
DIALOGUES = 300
# Each band holds its first year up to, not including, its last; the last
# band holds 2100 whole.
BANDS = [("1950-2050", 1950, 2050), ("1900-1950", 1900, 1950), ("2050-2100", 2050, 2101)]
# Standard conditions for the reference's refraction, those the program's
# refraction formula is made for.
PRESSURE = 1013.25 * u.hPa
TEMPERATURE = 10 * u.deg_C
WAVELENGTH = 0.55 * u.micron

# The program's refraction formula and its constants, as floats widened.
F = lambda x: float(np.float32(x))  # noqa: E731
THRESHOLD, BELOW = F(-0.56), F(0.56)
SCALE, C0, C1, C2 = F(3.51561), F(0.1594), F(0.0196), F(0.00002)
D1, D2 = F(0.505), F(0.0845)


def correction(e):
    """The program's refraction correction for a geometric elevation e."""
    return ((e * e * C2 + e * C1) + C0) * SCALE / ((e * e * D2 + e * D1) + 1.0)


def geometric_from_refracted(refracted):
    """Recovers the geometric elevation from the refracted one by inverting
    the refraction step (to 1e-10 degrees): below the threshold the
    correction is the constant, above it Newton's method on e + c(e)."""
    e = np.where(refracted <= 0.0, refracted - BELOW, refracted - correction(refracted))
    above = refracted > 0.0
    for _ in range(30):
        step = 1e-6
        f = e + correction(e) - refracted
        slope = 1.0 + (correction(e + step) - correction(e - step)) / (2 * step)
        e = np.where(above, e - f / slope, e)
    return e


def sample(points):
    rng = np.random.default_rng(SEED)
    year = rng.integers(1900, 2101, points)
    day = np.array([rng.integers(1, 366 + (1 if calendar.isleap(y) else 0)) for y in year])
    month = np.empty(points, dtype=int)
    mday = np.empty(points, dtype=int)
    for i, (y, d) in enumerate(zip(year, day)):
        lengths = [31, 29 if calendar.isleap(y) else 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31]
        m = 0
        while d > lengths[m]:
            d -= lengths[m]
            m += 1
        month[i], mday[i] = m + 1, d
    hour = rng.integers(0, 24, points)
    minute = rng.integers(0, 60, points)
    second = rng.integers(0, 60, points)
    latitude = np.round(rng.uniform(-89, 89, points), 2)
    longitude = np.round(rng.uniform(-180, 180, points), 2)
    return dict(year=year, month=month, day=mday, hour=hour, minute=minute,
                second=second, latitude=latitude, longitude=longitude)


def program(solar_grid, s):
    lines = "".join(
        "%r %r %d %d %d %d %d %d\n" % (s["latitude"][i], s["longitude"][i], s["year"][i],
                                       s["month"][i], s["day"][i], s["hour"][i],
                                       s["minute"][i], s["second"][i])
        for i in range(len(s["year"])))
    out = subprocess.run([solar_grid], input=lines.encode(), capture_output=True,
                         check=True).stdout.split()
    values = np.array(out, dtype=float).reshape(-1, 4)
    return values[:, 0], values[:, 1], values[:, 2], values[:, 3]


def dialogues(helio_finder, s, count):
    """Runs the first `count` moments of the sample through the program, as
    a user would with piped answers, and returns the printed elevation and
    azimuth of each result line."""
    printed = []
    for i in range(count):
        answers = "%r\n%r\n%d\n%d\n%d\n%d\n%d\n%d\n" % (
            s["latitude"][i], s["longitude"][i], s["year"][i], s["month"][i],
            s["day"][i], s["hour"][i], s["minute"][i], s["second"][i])
        out = subprocess.run([helio_finder], input=answers.encode(), capture_output=True,
                             check=True).stdout.split(b"\r\n")
        line = out[out.index(b"Kat elewacyjny oraz azymut Slonca") + 1]
        printed.append((float(line[:5]), float(line[5:])))
    return np.array(printed)


def reference(s):
    """Airless and refracted elevation and the azimuth, from astropy, with
    the moment taken as UT1: the universal time the program asks for."""
    time = Time({"year": s["year"], "month": s["month"], "day": s["day"],
                 "hour": s["hour"], "minute": s["minute"], "second": s["second"]},
                format="ymdhms", scale="ut1")
    # The program reads its answers as floats; so does the reference.
    place = EarthLocation.from_geodetic(np.float32(s["longitude"]).astype(float) * u.deg,
                                        np.float32(s["latitude"]).astype(float) * u.deg,
                                        0 * u.m)
    sun = get_sun(time)
    airless = sun.transform_to(AltAz(obstime=time, location=place))
    refracted = sun.transform_to(AltAz(obstime=time, location=place, pressure=PRESSURE,
                                       temperature=TEMPERATURE, relative_humidity=0,
                                       obswl=WAVELENGTH))
    return airless.alt.deg, refracted.alt.deg, airless.az.deg, time


def figures(error):
    error = np.abs(error[np.isfinite(error)])
    if error.size == 0:
        return "–", "–", "–", 0
    return ("%.4f" % error.max(), "%.4f" % np.percentile(error, 99),
            "%.4f" % np.sqrt(np.mean(error ** 2)), error.size)


def main():
    solar_grid, helio_finder, out_dir = sys.argv[1], sys.argv[2], sys.argv[3]
    points = int(sys.argv[4]) if len(sys.argv) > 4 else POINTS
    warnings.simplefilter("ignore")
    s = sample(points)
    elevation, azimuth, printed_elevation, printed_azimuth = program(solar_grid, s)
    # The fields solar_grid prints are those of the program's result line.
    checked = min(DIALOGUES, points)
    shown = dialogues(helio_finder, s, checked)
    if not (np.array_equal(shown[:, 0], printed_elevation[:checked])
            and np.array_equal(shown[:, 1], printed_azimuth[:checked])):
        raise SystemExit("the program's result lines differ from solar_grid's fields")
    geometric = geometric_from_refracted(elevation)
    ref_airless, ref_refracted, ref_azimuth, time = reference(s)

    geometric_error = geometric - ref_airless
    refracted_error = elevation - ref_refracted
    printed_error = printed_elevation - ref_refracted
    printed_azimuth_error = ((printed_azimuth - ref_azimuth + 180.0) % 360.0 - 180.0) \
        * np.cos(np.radians(ref_airless))
    azimuth_error = ((azimuth - ref_azimuth + 180.0) % 360.0 - 180.0) * np.cos(np.radians(ref_airless))
    year = s["year"] + (time.jd - Time({"year": s["year"], "month": np.ones_like(s["year"]),
                                        "day": np.ones_like(s["year"])},
                                       format="ymdhms", scale="ut1").jd) / 365.25

    rows = []
    for name, low, high in BANDS:
        band = (year >= low) & (year < high)
        rows.append((name, band.sum(),
                     figures(geometric_error[band]),
                     figures(refracted_error[band & (ref_refracted > 0)]),
                     figures(refracted_error[band & (ref_refracted > 5)]),
                     figures(printed_error[band & (ref_refracted > 5)]),
                     figures(azimuth_error[band])))

    decades = []
    for start, length in [(y, 10) for y in range(1900, 2100, 10)] + [(2100, 1)]:
        band = (year >= start) & (year < start + length)
        e = np.abs(geometric_error[band])
        label = "%ds" % start if length == 10 else "%d" % start
        decades.append((label, np.sqrt(np.mean(e ** 2)), e.max()))

    # Which sampled moments fall a day off: the days before 1949 that the
    # truncated leap-day count moves, and 1900 and 2100 counted as leap years.
    moved = np.abs(geometric_error) > 0.05
    tt_minus_ut1 = {y: (Time("%d-07-01" % y, scale="ut1").tt.jd - Time("%d-07-01" % y, scale="ut1").jd) * 86400
                    for y in (1900, 1950, 1962, 2000, 2020, 2050, 2100)}

    modern = (year >= 1950) & (year < 2100)
    summary = (figures(refracted_error[modern & (ref_refracted > 5)]),
               figures(azimuth_error[modern]),
               figures(printed_error[modern & (ref_refracted > 5)]),
               figures(printed_azimuth_error[modern]))

    plot_year(out_dir, year, geometric_error, azimuth_error)
    plot_elevation(out_dir, modern, ref_airless, ref_refracted, geometric_error,
                   refracted_error)
    plot_refraction(out_dir, ref_airless, ref_refracted)
    write_report(out_dir, points, rows, decades, moved, year, tt_minus_ut1, summary,
                 checked)


def plot_year(out_dir, year, geometric_error, azimuth_error):
    fig, axes = plt.subplots(2, 1, figsize=(9, 6.5), sharex=True)
    axes[0].scatter(year, geometric_error, s=0.3, alpha=0.4)
    axes[0].set_ylabel("geometric elevation error (deg)")
    axes[1].scatter(year, azimuth_error, s=0.3, alpha=0.4, color="tab:orange")
    axes[1].set_ylabel("azimuth error x cos(elevation) (deg)")
    axes[1].set_xlabel("year")
    for ax in axes:
        ax.axvline(1949, color="grey", lw=0.8, ls="--")
        ax.grid(alpha=0.3)
    fig.suptitle("SOLAR_Angles against astropy, by year")
    fig.tight_layout()
    fig.savefig(os.path.join(out_dir, "accuracy-year.png"), dpi=110)
    plt.close(fig)


def plot_elevation(out_dir, modern, ref_airless, ref_refracted, geometric_error,
                   refracted_error):
    fig, axes = plt.subplots(2, 1, figsize=(9, 6.5), sharex=True)
    axes[0].scatter(ref_airless[modern], geometric_error[modern], s=0.3, alpha=0.4)
    axes[0].set_ylabel("geometric error (deg)")
    axes[1].scatter(ref_refracted[modern], refracted_error[modern], s=0.3, alpha=0.4,
                    color="tab:green")
    axes[1].set_ylabel("refracted error (deg)")
    axes[1].set_xlabel("elevation (deg)")
    axes[1].set_ylim(-1.0, 1.0)
    axes[1].set_xlim(-10, 90)
    for ax in axes:
        ax.grid(alpha=0.3)
    fig.suptitle("Error against the elevation, 1950 to 2099")
    fig.tight_layout()
    fig.savefig(os.path.join(out_dir, "accuracy-elevation.png"), dpi=110)
    plt.close(fig)


def saemundsson(h):
    """Saemundsson's refraction for a true altitude h, degrees: the
    published fit that holds down to the horizon."""
    return 1.02 / np.tan(np.radians(h + 10.3 / (h + 5.11))) / 60.0


def plot_refraction(out_dir, ref_airless, ref_refracted):
    sweep = np.linspace(-2.0, 90.0, 4601)
    ours = np.where(sweep > THRESHOLD, correction(sweep), BELOW)
    fig, axes = plt.subplots(1, 2, figsize=(11, 4.2))
    for ax, (low, high) in zip(axes, ((-2, 90), (-2, 6))):
        shown = (ref_airless > low) & (ref_airless < high)
        ax.scatter(ref_airless[shown], (ref_refracted - ref_airless)[shown], s=0.5,
                   alpha=0.4, color="tab:grey", label="astropy (ERFA), 1013.25 hPa, 10 C")
        keep = (sweep > low) & (sweep < high)
        ax.plot(sweep[keep], saemundsson(sweep[keep]), color="tab:blue", lw=1.0, ls="--",
                label="Saemundsson (1986), 1010 hPa, 10 C")
        ax.plot(sweep[keep], ours[keep], color="tab:red", lw=1.2, label="HELIO_Finder")
        ax.set_xlim(low, high)
        ax.set_xlabel("geometric elevation (deg)")
        ax.set_ylabel("refraction (deg)")
        ax.grid(alpha=0.3)
    axes[0].set_yscale("log")
    axes[1].legend(loc="upper right", fontsize=8)
    fig.suptitle("Refraction correction against the geometric elevation")
    fig.tight_layout()
    fig.savefig(os.path.join(out_dir, "accuracy-refraction.png"), dpi=110)
    plt.close(fig)


def write_report(out_dir, points, rows, decades, moved, year, tt_minus_ut1, summary,
                 checked):
    before = year < 1949
    in_2100 = year >= 2100
    lines = []
    add = lines.append
    add("# How accurate is HELIO_Finder?")
    add("")
    add("Generated by `tools/accuracy/accuracy.py` (`cmake --build --preset default "
        "--target accuracy`); do not edit by hand.")
    add("")
    add("The program's own code (`SOLAR_Angles` with `DAY_Number` and the decimal hour, "
        "through `tools/accuracy/solar_grid.cpp`) was run for %d places and moments drawn "
        "at random with a fixed seed: years 1900 to 2100, every hour of the day, latitudes "
        "-89 to 89 degrees, longitudes round the globe. The reference is astropy %s "
        "(`get_sun` and an `AltAz` frame at sea level), taking the moment as UT1. All "
        "figures are in degrees, over the absolute error. The computed value is the "
        "float result; the printed value is that result as the result line shows it, "
        "rounded to one decimal, which adds up to 0.05 degrees of its own. The first %d "
        "moments also ran through the program itself, with piped answers: its result "
        "lines are those the printed figures use." % (points, __import__("astropy").__version__,
                                                       checked))
    add("")
    add("**In short:** from 1950 to 2099, above 5 degrees of elevation, the computed "
        "elevation lies within %s degrees of the reference (RMS %s), and the azimuth "
        "within %s degrees on the sky (RMS %s). As printed, to one decimal, the "
        "elevation lies within %s degrees (RMS %s) and the azimuth within %s degrees on "
        "the sky (RMS %s). Before 1949, and in 2100, a date can be taken a day late, up "
        "to 0.4 degrees off."
        % (summary[0][0], summary[0][2], summary[1][0], summary[1][2],
           summary[2][0], summary[2][2], summary[3][0], summary[3][2]))
    add("")
    add("| years | points | geometric elevation: max / 99th pct / RMS "
        "| refracted, elevation > 0: max / 99th / RMS "
        "| refracted, elevation > 5: max / 99th / RMS "
        "| printed, elevation > 5: max / 99th / RMS "
        "| azimuth x cos(elevation): max / 99th / RMS |")
    add("|---|---|---|---|---|---|---|")
    for name, count, geo, r0, r5, p5, az in rows:
        add("| %s | %d | %s / %s / %s | %s / %s / %s | %s / %s / %s | %s / %s / %s "
            "| %s / %s / %s |"
            % ((name, count) + geo[:3] + r0[:3] + r5[:3] + p5[:3] + az[:3]))
    add("")
    add("![Error by year](accuracy-year.png)")
    add("")
    add("RMS and largest geometric elevation error by decade, and for 2100:")
    add("")
    add("| years | RMS | max |")
    add("|---|---|---|")
    for label, rms, worst in decades:
        add("| %s | %.4f | %.4f |" % (label, rms, worst))
    add("")
    add("## What the figures show")
    add("")
    add("- **1950 to 2050.** The low-precision almanac the program uses is good to a few "
        "hundredths of a degree in position: the geometric elevation and the azimuth "
        "(weighted by the cosine of the elevation, which is the angle on the sky) stay "
        "within the figures of the first row. The float arithmetic adds nothing visible: "
        "one float unit of 57 degrees is 4e-6 degrees.")
    add("- **Before 1949 a day is lost in three years out of four.** The leap-day count "
        "is the year offset from 1949 divided by 4 and truncated toward zero, not down: "
        "for 1946, 1947 and 1948 it is 0 where it should be -1, for 1942 to 1944 -1 where "
        "it should be -2, and so on. The moment is then taken one day late, and the Sun's "
        "declination is that of the next day: up to 0.4 degrees off near the equinoxes. "
        "%d of the %d sampled moments before 1949 are more than 0.05 degrees off "
        "in geometric elevation; from 1949 to 2099, %d of %d."
        % ((moved & before).sum(), before.sum(), (moved & ~before & ~in_2100).sum(),
           (~before & ~in_2100).sum()))
    add("- **1900 and 2100 count as leap years.** Every year divisible by 4 is a leap "
        "year for the program, so from March 1900 to February 1901 and from March 2100 "
        "on, a date stands for the day after the real one: the row for 2100 shows it. "
        "In 1900 the same day is already lost to the leap-day count above.")
    add("- **Refraction.** Above 5 degrees the program's formula and the reference's "
        "agree closely. Near the horizon the formula has a step: at a geometric "
        "elevation of -0.56 degrees or below the correction is the constant 0.56, just "
        "above it the formula's 0.70, so one minute of time can move the printed "
        "elevation by a quarter of a degree. Below 0 the reference's own refraction model "
        "(ERFA's, fitted to the atmosphere above a few degrees) is not realistic either, "
        "so the row for elevations above 0 measures two approximations against each "
        "other near the horizon; the row for above 5 degrees is the one to trust. The "
        "refraction plot adds Saemundsson's published formula, which holds down to the "
        "horizon: at a geometric elevation of 0 the program adds 0.56 degrees and "
        "Saemundsson 0.48, at 2 degrees 0.30 and 0.28, and the step below the threshold "
        "is the program's alone. At the other "
        "end the formula still gives 0.01 degrees at the zenith, where refraction "
        "vanishes: that is most of the error at high elevations.")
    add("")
    add("![Error by elevation](accuracy-elevation.png)")
    add("")
    add("![Refraction](accuracy-refraction.png)")
    add("")
    add("## The reference, offline")
    add("")
    add("astropy ran with IERS downloads off, on the tables it ships with. The program "
        "asks for universal time and the reference takes it as UT1, so the Earth's "
        "rotation needs no table at all. What does need one is the step from UT1 to "
        "terrestrial time, which places the Sun on its orbit; outside the bundled tables "
        "astropy falls back on degraded values. The TT - UT1 it used, in seconds:")
    add("")
    add("| year | " + " | ".join(str(y) for y in tt_minus_ut1) + " |")
    add("|---|" + "---|" * len(tt_minus_ut1))
    add("| TT - UT1 | " + " | ".join("%.1f" % v for v in tt_minus_ut1.values()) + " |")
    add("")
    add("Against the measured and predicted values (about -3 s in 1900, 29 s in 1950, "
        "64 s in 2000, 69 s in 2020), an error of a minute or two moves the Sun along its "
        "orbit by less than 0.002 degrees: small beside every figure above.")
    with open(os.path.join(out_dir, "accuracy.md"), "w") as report:
        report.write("\n".join(lines) + "\n")
    # The page the packages carry, from the same text.
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import report_html
    with open(os.path.join(out_dir, "accuracy.html"), "w", encoding="utf-8") as page:
        page.write(report_html.render("\n".join(lines) + "\n"))


if __name__ == "__main__":
    main()
