// Carries the window's version record and icon; never meant to be run.
int main() { return 0; }
