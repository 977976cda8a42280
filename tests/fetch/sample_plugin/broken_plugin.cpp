// A library of an outside dictionary's name that lacks the required IniBBDatabase export.

extern "C" void FreeBBDatabase(void) {}
