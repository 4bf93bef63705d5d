// The golden table: the result bits of DAY_Number, the decimal hour and
// SOLAR_Angles for a fixed generated table of inputs, checked against the
// bits saved in the source tree, so that every build, compiler and machine
// is held to the same bits.
//
// Usage: golden_table check TABLE   compares, naming the first row that differs
//        golden_table write TABLE   writes the table afresh
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "solar/bit_cast.h"
#include "solar/calendar.h"
#include "solar/solar.h"

namespace {

constexpr int row_count = 100000;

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
  float hundredths(int low, int high) {
    const auto span = static_cast<std::uint64_t>(high - low + 1);
    const int count = low + static_cast<int>(next() % span);
    return static_cast<float>(count) / 100.0f;
  }

 private:
  std::uint64_t state_;
};

Inputs inputs_of(int row) {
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

constexpr const char* heading =
    "# Result bits, one row per generated input "
    "(tests/golden/golden_table.cpp):\n"
    "# day of year, decimal hour, elevation, azimuth\n";

int write(const char* path) {
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) {
    std::perror(path);
    return 2;
  }
  std::fputs(heading, file);
  for (int row = 0; row < row_count; ++row) {
    std::fputs(row_text(results_of(inputs_of(row))).c_str(), file);
  }
  std::fclose(file);
  std::printf("wrote %d rows to %s\n", row_count, path);
  return 0;
}

void describe(int row, const char* saved, const std::string& made) {
  const Inputs in = inputs_of(row);
  std::printf(
      "row %d differs\n  inputs: latitude %.9g, longitude %.9g, year %.9g, "
      "month %.9g, day %.9g, hour %.9g, minutes %.9g, seconds %.9g\n"
      "  saved: %s  made:  %s",
      row, static_cast<double>(in.latitude), static_cast<double>(in.longitude),
      static_cast<double>(in.year), static_cast<double>(in.month),
      static_cast<double>(in.day), static_cast<double>(in.hour),
      static_cast<double>(in.minutes), static_cast<double>(in.seconds), saved,
      made.c_str());
}

int check(const char* path) {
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
    if (row == row_count) {
      std::printf("the table has more than %d rows\n", row_count);
      return 1;
    }
    const std::string made = row_text(results_of(inputs_of(row)));
    if (made != line && ++differ == 1) describe(row, line, made);
    ++row;
  }
  std::fclose(file);
  if (row != row_count) {
    std::printf("the table has %d rows, not %d\n", row, row_count);
    return 1;
  }
  if (differ > 0) {
    std::printf("%d of %d rows differ\n", differ, row_count);
    return 1;
  }
  std::printf("all %d rows match\n", row_count);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  PLATFORM_Start();  // the program's own floating-point set-up
  if (argc == 3 && std::strcmp(argv[1], "write") == 0) return write(argv[2]);
  if (argc == 3 && std::strcmp(argv[1], "check") == 0) return check(argv[2]);
  std::fprintf(stderr, "usage: golden_table {check|write} TABLE\n");
  return 2;
}
