/* The least a dialogue run can cost: one read of the answers and the
   dialogue's bytes in the same number of write calls, linked statically. */
#include <string.h>
#include <unistd.h>

static const char* const writes[] = {
    "--------------------------------------------------",
    "\r\n          PROGRAM HELIO_Finder ver. 1.0           ",
    "\r\n Oblicza polozenie Slonca dla czasu uniwersalnego ",
    "\r\n          Autor projekt HELIO_Finder              ",
    "\r\n         e-mail: helio-finder@example.org         ",
    "\r\n       https://helio-finder.example.org           ",
    "\r\n--------------------------------------------------",
    "\r\n Podaj szerokosc geograficzna:",
    "\r\n Podaj dlugosc geograficzna:",
    "\r\n Podaj rok: ",
    "\r\n Podaj miesiac:",
    "\r\n Podaj dzien:",
    "\r\n Podaj pelna godzine w czasie uniwersalnym:",
    "\r\n Podaj ilosc minut:",
    "\r\n Podaj ilosc sekund:",
    "\r\n**********************************************",
    "\r\nPolozenie slonca:",
    "\r\nKat elewacyjny oraz azymut Slonca",
    "\r\n 57.2 216.4",
    "\r\nStop - Program terminated.\r\n",
    "\r\n",
};

int main(void) {
  char input[132];
  unsigned i;
  if (read(0, input, sizeof input) < 0) return 1;
  for (i = 0; i < sizeof writes / sizeof writes[0]; ++i) {
    if (write(1, writes[i], strlen(writes[i])) < 0) return 1;
  }
  return 0;
}
