/* The 32-bit probe: a console program that does nothing but end with 32. Run by Wine
   in the desktop user's prefix, it answers 32 only where Wine runs 32-bit programs
   (Debian's 64-bit Wine alone cannot start it and ends otherwise). */
int main(void) { return 32; }
