// Runs the program when node is given this file, and not when a page or a
// script loads it to run it itself.
if (typeof require === 'function' && typeof module === 'object' && require.main === module) {
  HelioFinder();
}
