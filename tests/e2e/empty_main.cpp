// The smallest C++ program, built as helio_finder is: what the C++ runtime
// allocates at start-up on its own, to compare a run's heap use with.
int main() {}
