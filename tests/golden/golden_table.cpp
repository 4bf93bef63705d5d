// The golden tables: the result bits of DAY_Number, the decimal hour and
// SOLAR_Angles for fixed generated tables of inputs, checked against the
// bits saved in the source tree, so that every build, compiler and machine
// is held to the same bits. The realistic band holds the answers people
// give; the extreme band answers far outside that range, which the program
// accepts as well, where a change of the order or grouping of any of the
// computation's operations shows in the rounding.
//
// Usage: golden_table check BAND TABLE   compares, naming the first row that differs
//        golden_table write BAND TABLE   writes the table afresh
// where BAND is realistic or extreme.
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "elementary/bit_cast.h"
#include "platform/platform.h"
#include "solar/calendar.h"
#include "solar/solar.h"

namespace {

// A month from 1 to 12 in most rows, and the months that select none.
constexpr float months[] = {1.0f, 2.0f,  3.0f,  4.0f,  5.0f,  6.0f,
                            7.0f, 8.0f,  9.0f,  10.0f, 11.0f, 12.0f,
                            0.0f, 13.0f, -2.0f, 2.5f};

struct Inputs {
  float latitude, longitude, year, month, day, hour, minutes, seconds;
};

struct Results {
  float day_of_year, decimal_hour, elevation, azimuth;
};

// The inputs of a row come from integers alone, so every machine makes the
// same floats: an integer divided by 100 is one correctly rounded division.
class Generator {
 public:
  explicit Generator(int row) : state_(static_cast<std::uint64_t>(row)) {}

  // splitmix64
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  }

  // A number of hundredths from low to high, both included.
  float hundredths(std::int64_t low, std::int64_t high) {
    const auto span = static_cast<std::uint64_t>(high - low + 1);
    const std::int64_t count = low + static_cast<std::int64_t>(next() % span);
    return static_cast<float>(count) / 100.0f;
  }

  // One time in two a number of hundredths from the wide range, otherwise
  // from the narrow one.
  float either(std::int64_t narrow, std::int64_t wide) {
    return next() % 2 == 0 ? hundredths(-narrow, narrow) : hundredths(-wide, wide);
  }

 private:
  std::uint64_t state_;
};

Inputs realistic_inputs(int row) {
  Generator g(row);
  Inputs in{};
  in.year = static_cast<float>(1900 + row % 201);  // every year, 1900-2100
  in.month = months[g.next() % 16];
  in.day = g.hundredths(-100, 3300);           // -1 to 33, fractions too
  in.hour = g.hundredths(-200, 2800);          // -2 to 28
  in.minutes = g.hundredths(-500, 7000);       // -5 to 70
  in.seconds = g.hundredths(-1000, 360000);    // -10 to 3600
  in.latitude = g.hundredths(-9000, 9000);     // pole to pole
  in.longitude = g.hundredths(-18000, 18000);  // round the globe
  return in;
}

// Answers beyond every realistic range, each field on its own: years up to
// 2^31 either way, days up to a million, hours up to ten million, minutes
// and seconds up to a thousand million, latitudes and longitudes of many
// turns. All stay below the magnitudes at which the computation reports a
// failure.
Inputs extreme_inputs(int row) {
  Generator g(row);
  Inputs in{};
  const std::int64_t turn = 2147483648;  // 2^31
  in.year = g.next() % 2 == 0 ? static_cast<float>(1900 + row % 201)
                              : static_cast<float>(static_cast<std::int64_t>(g.next() % (2 * turn + 1)) - turn);
  in.month = months[g.next() % 16];
  in.day = g.either(3300, 100000000);
  in.hour = g.either(2800, 1000000000);
  in.minutes = g.either(7000, 100000000000);
  in.seconds = g.either(360000, 100000000000);
  in.latitude = g.either(9000, 1000000);
  in.longitude = g.either(18000, 10000000);
  return in;
}

struct Band {
  const char* name;
  int rows;
  Inputs (*inputs_of)(int row);
};

constexpr Band bands[] = {
    {"realistic", 100000, realistic_inputs},
    {"extreme", 20000, extreme_inputs},
};

Results results_of(const Inputs& in) {
  Results out{};
  float latitude = in.latitude;
  DAY_Number(in.year, in.month, in.day, out.day_of_year);
  DAY_DecimalHour(in.hour, in.minutes, in.seconds, out.decimal_hour);
  SOLAR_Angles(in.year, out.day_of_year, out.decimal_hour, latitude,
               in.longitude, out.azimuth, out.elevation);
  return out;
}

std::string row_text(const Results& r) {
  char text[64];
  std::snprintf(text, sizeof text,
                "%08" PRIx32 " %08" PRIx32 " %08" PRIx32 " %08" PRIx32 "\n",
                BIT_Cast<std::uint32_t>(r.day_of_year),
                BIT_Cast<std::uint32_t>(r.decimal_hour),
                BIT_Cast<std::uint32_t>(r.elevation),
                BIT_Cast<std::uint32_t>(r.azimuth));
  return text;
}

int write(const Band& band, const char* path) {
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) {
    std::perror(path);
    return 2;
  }
  std::fprintf(file,
               "# Result bits, one row per generated input of the %s band "
               "(tests/golden/golden_table.cpp):\n"
               "# day of year, decimal hour, elevation, azimuth\n",
               band.name);
  for (int row = 0; row < band.rows; ++row) {
    std::fputs(row_text(results_of(band.inputs_of(row))).c_str(), file);
  }
  std::fclose(file);
  std::printf("wrote %d rows to %s\n", band.rows, path);
  return 0;
}

void describe(const Band& band, int row, const char* saved, const std::string& made) {
  const Inputs in = band.inputs_of(row);
  std::printf(
      "%s row %d differs\n  inputs: latitude %.9g, longitude %.9g, year %.9g, "
      "month %.9g, day %.9g, hour %.9g, minutes %.9g, seconds %.9g\n"
      "  saved: %s  made:  %s",
      band.name, row, static_cast<double>(in.latitude), static_cast<double>(in.longitude),
      static_cast<double>(in.year), static_cast<double>(in.month),
      static_cast<double>(in.day), static_cast<double>(in.hour),
      static_cast<double>(in.minutes), static_cast<double>(in.seconds), saved,
      made.c_str());
}

int check(const Band& band, const char* path) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) {
    std::perror(path);
    return 2;
  }
  char line[128];
  int row = 0;
  int differ = 0;
  while (std::fgets(line, sizeof line, file) != nullptr) {
    if (line[0] == '#') continue;
    if (row == band.rows) {
      std::printf("the table has more than %d rows\n", band.rows);
      return 1;
    }
    const std::string made = row_text(results_of(band.inputs_of(row)));
    if (made != line && ++differ == 1) describe(band, row, line, made);
    ++row;
  }
  std::fclose(file);
  if (row != band.rows) {
    std::printf("the table has %d rows, not %d\n", row, band.rows);
    return 1;
  }
  if (differ > 0) {
    std::printf("%d of %d rows differ\n", differ, band.rows);
    return 1;
  }
  std::printf("all %d rows of the %s band match\n", band.rows, band.name);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  PLATFORM_Start();  // the program's own floating-point set-up
  if (argc == 4) {
    for (const Band& band : bands) {
      if (std::strcmp(argv[2], band.name) != 0) continue;
      if (std::strcmp(argv[1], "write") == 0) return write(band, argv[3]);
      if (std::strcmp(argv[1], "check") == 0) return check(band, argv[3]);
    }
  }
  std::fprintf(stderr, "usage: golden_table {check|write} {realistic|extreme} TABLE\n");
  return 2;
}
