/* The reference of the key-flood benchmark: an ncurses program at a menu that drops the keys
   typed ahead before each read (flushinp), answers a key it does not know on its last line,
   and ends on 'q'. */
#include <curses.h>

int main(void) {
  initscr();
  raw();
  noecho();
  keypad(stdscr, TRUE);
  mvaddstr(0, 0, "ready");
  refresh();
  for (;;) {
    flushinp();
    int key = getch();
    if (key == 'q' || key == ERR) break;
    mvprintw(24, 0, "No such item: %d", key);
    refresh();
  }
  endwin();
  return 0;
}
