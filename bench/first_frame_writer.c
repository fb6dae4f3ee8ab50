/* The least a program can do to show wordview's first frame: read the frame's bytes from a
 * file, put the terminal in raw mode, write them in one go, and wait for a key. The startup
 * benchmark measures wordview against it. */
#include <stdio.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  FILE* file = fopen(argv[1], "rb");
  if (file == NULL) return 1;
  static char frame[1 << 20];
  size_t length = fread(frame, 1, sizeof frame, file);
  fclose(file);
  struct termios raw;
  tcgetattr(0, &raw);
  cfmakeraw(&raw);
  tcsetattr(0, TCSANOW, &raw);
  if (write(1, frame, length) != (ssize_t)length) return 1;
  char key;
  return read(0, &key, 1) == 1 ? 0 : 1;
}
