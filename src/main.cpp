// HELIO_Finder: the Sun's elevation and azimuth for a place and a moment.
#include "dialogue/driver.h"

int main() { HELIO_Finder(); }
