// The byte-by-byte PNG builder of the end-to-end tests, built into this
// executable as well: the host's PNG reader is checked against it.
#include "cli/png_fixture.cpp"
