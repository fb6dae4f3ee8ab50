// The terminal on standard input and output: raw mode, the screen model painted at every
// flush, keys decoded as they arrive, and resizes and continues after a stop noticed through
// the signal pipe (both draw the whole screen anew).
#include "platform/terminal/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/screen_model.h"
#include "platform/terminal/colours.h"
#include "platform/terminal/glyph_encoder.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/painter.h"
#include "platform/terminal/plain_lines.h"
#include "platform/terminal/raw_mode.h"
#include "platform/terminal/reading_view.h"
#include "platform/terminal/row_view.h"
#include "platform/terminal/signal_restore.h"
#include "platform/terminal/size_notice.h"
#include "platform/terminal/terminal_output.h"
#include "platform/terminal/terminal_profile.h"

namespace wordview {

namespace {

using SteadyClock = std::chrono::steady_clock;

// The most bytes taken from the terminal at once; keys are read on only when the ones taken
// have been used, so that type-ahead never piles up in memory.
constexpr std::size_t kReadSize = 4096;

// A read of this many bytes is a flood of keys (a paste, a key held down over a slow link),
// more than anyone types ahead; it goes on while its bytes come less than kFloodGap
// milliseconds apart.
constexpr std::size_t kFloodBytes = kReadSize / 2;
constexpr int kFloodGap = 10;

// The key that ends the program while the terminal is too small to show it.
constexpr char kCtrlC = 3;

// A poll sends the screen only once its changes have waited this long: a page drawn line by
// line between polls goes out in one write, and still appears at once.
constexpr auto kPollFlushDelay = std::chrono::milliseconds(20);

// What puts the terminal's look back on the way out: its character set, plain colours, its
// own cursor shape, the cursor shown.
std::string LeaveLook(const TerminalProfile& profile, const Painter& painter) {
  std::string leave = painter.LeaveSequence() + "\x1b[0m";
  if (profile.cursorShape) leave += "\x1b[0 q";
  return leave + profile.showCursor;
}

class UnixTerminal final : public Terminal {
 public:
  UnixTerminal(const termios& original, int resizeRead, int resizeWrite, ColourMode mode,
               TerminalProfile profile, GlyphEncoder encoder, const CodePage& codePage,
               std::string note, bool alternateScreen, TerminalModes modes)
      : original_(original),
        resizeRead_(resizeRead),
        resizeWrite_(resizeWrite),
        profile_(profile),
        alternateScreen_(alternateScreen && !profile.enterScreen.empty()),
        encoder_(encoder),
        painter_(mode, std::move(profile), std::move(encoder)),
        note_(std::move(note)),
        decoder_(profile_.keys, codePage, LocaleCodeset()),
        reading_(modes.reading),
        observer_(modes.observer),
        readInput_(std::move(modes.readInput)),
        glyphs_(codePage.Glyphs()) {
    painter_.ParkHiddenCursor(reading_);
  }
  ~UnixTerminal() override {
    Restore();
    close(resizeRead_);
    close(resizeWrite_);
  }
  UnixTerminal(const UnixTerminal&) = delete;
  UnixTerminal& operator=(const UnixTerminal&) = delete;

  // Takes the terminal over: raw mode, the handlers, the first look at its size.
  void Start() {
    termios raw = RawModeOf(original_);
    // Nothing is drawn yet, so the painter does not know the character set and its leaving
    // leaves the alternate set whatever the state when a signal comes.
    // On the alternate screen a signal gives the shell its screen back, and a continue after
    // a stop takes the program's own again.
    std::string leave = LeaveLook(profile_, painter_) +
                        (alternateScreen_ ? profile_.leaveScreen : "\x1b[25;1H\r\n");
    ArmSignalRestore(original_, raw, kInput, kOutput, leave, resizeWrite_,
                     alternateScreen_ ? profile_.enterScreen : "");
    previousHandlers_ = InstallSignalHandlers();
    tcsetattr(kInput, TCSANOW, &raw);
    if (alternateScreen_) WriteOut(profile_.enterScreen);
    TakeSize();
  }

  void SetConsolePosition(ScreenPosition position) override {
    Touch();
    model_.SetConsolePosition(position);
  }
  ScreenPosition ConsolePosition() const override { return model_.ConsolePosition(); }
  void SetConsoleColours(int foreground, int background) override {
    model_.SetConsoleColours(foreground, background);
  }
  void SetBorderColour(int colour) override {
    Touch();
    model_.SetBorderColour(colour);
  }
  void ClearScreen() override {
    Touch();
    model_.ClearScreen();
  }
  void ConsoleWrite(std::string_view text) override {
    Touch();
    model_.ConsoleWrite(text);
  }
  void ShowCursor(int startLine, int endLine) override {
    Touch();
    model_.ShowCursor(startLine, endLine);
  }
  void HideCursor() override {
    Touch();
    model_.HideCursor();
  }
  ScreenPosition VisibleCursor() const override { return model_.VisibleCursor(); }
  void SetVisibleCursor(ScreenPosition position) override {
    Touch();
    model_.SetVisibleCursor(position);
  }
  void WriteCell(ScreenPosition position, std::uint8_t character, std::uint8_t attribute) override {
    Touch();
    model_.WriteCell(position, character, attribute);
  }

  void MarkReadingStart(int row) override {
    if (reading_) Touch();
    model_.MarkReadingStart(row);
  }

  std::string LookForKey() override {
    if (!TakeArrivedKeys()) return {};
    return Read(*decoder_.Next());
  }

  void DropTypeAhead() override {
    while (TakeArrivedKeys()) {
      if (observer_ != nullptr) {
        decoder_.DropWaiting([this](std::string_view key) { observer_->KeyRead(key); });
        continue;
      }
      decoder_.DropWaiting();
      if (lastReadSize_ >= kFloodBytes) DropFlood();
    }
  }

  std::string WaitForKey() override {
    for (;;) {
      Flush();
      if (tooSmall_) {
        if (interrupted_) throw Interrupted();
        ReadWithin(-1);  // until the terminal is large enough again
        continue;
      }
      if (decoder_.Deadline()) decoder_.Expire(SteadyClock::now());
      if (auto key = decoder_.Next()) return Read(*key);
      int timeout = -1;
      if (auto deadline = decoder_.Deadline()) {
        auto left =
            std::chrono::ceil<std::chrono::milliseconds>(*deadline - SteadyClock::now()).count();
        timeout = static_cast<int>(std::max<decltype(left)>(left, 0));
      }
      ReadWithin(timeout);
    }
  }

  bool KeyWaiting() const override { return decoder_.HasKey(); }

  bool WaitUntilLargeEnough() override {
    while (tooSmall_ && !interrupted_) {
      Flush();
      if (tooSmall_) ReadWithin(-1);
    }
    return !interrupted_;
  }

  void Flush() override {
    if (restored_) return;
    // A resize is noticed here too, so that a long pause shows the redrawn screen.
    if (DrainResizePipe() || resizeNoted_) TakeSize();
    if (tooSmall_) return;
    changedSince_.reset();
    std::string out;
    PaintScreen(out);
    WriteOut(out);
  }

  std::string AfterwardsNote() const override { return note_; }

  void Restore() override {
    if (restored_) return;
    std::string out = LeaveLook(profile_, painter_);
    if (alternateScreen_) {
      // The shell's screen back, and below its last line the program's last words (the
      // farewell, the error report) as plain text, so that they stay readable there.
      out += profile_.leaveScreen + PlainLines(model_.state(), encoder_, profile_);
    } else {
      out += BelowLastRow(tooSmall_ ? noticeRows_ : LastShownRow());
    }
    GiveBack(out);
  }

  void HandOver() override {
    if (restored_) return;
    if (!alternateScreen_ || tooSmall_) return Restore();
    // The sibling goes on from the screen wordview leaves, as on the PC: the last frame
    // drawn whole on the normal screen.
    std::string out = LeaveLook(profile_, painter_) + profile_.leaveScreen;
    painter_.Invalidate();
    PaintScreen(out);
    out += LeaveLook(profile_, painter_) + BelowLastRow(LastShownRow());
    GiveBack(out);
  }

 private:
  static constexpr int kInput = STDIN_FILENO;
  static constexpr int kOutput = STDOUT_FILENO;

  // Appends what brings the terminal to the screen: the whole of it, or on a terminal of 24
  // rows the view of it, moved by one row with the terminal's own scrolling where that is
  // shorter than drawing the rows anew.
  void PaintScreen(std::string& out) {
    std::optional<ScreenSnapshot> readingView;
    if (reading_) readingView = ReadingView(model_.state(), glyphs_);
    const ScreenSnapshot& frame = readingView ? *readingView : model_.state();
    if (rows_ != kViewRows) {
      painter_.Paint(frame, rows_, columns_, out);
      return;
    }
    const int top = ViewTop(viewed_, frame, viewTop_);
    const ScreenSnapshot view = ViewOf(frame, top);
    if (top != viewTop_ && painter_.CanScroll()) {
      Painter scrolled = painter_;
      std::string scrolledOut;
      scrolled.ScrollOneRow(top > viewTop_, rows_, scrolledOut);
      scrolled.Paint(view, rows_, columns_, scrolledOut);
      std::string drawnOut;
      painter_.Paint(view, rows_, columns_, drawnOut);
      if (scrolledOut.size() < drawnOut.size()) {
        painter_ = std::move(scrolled);
        drawnOut = std::move(scrolledOut);
      }
      out += drawnOut;
    } else {
      painter_.Paint(view, rows_, columns_, out);
    }
    viewTop_ = top;
    viewed_ = frame;
  }

  // The last row that holds a glyph, as the terminal shows it (0 when none does).
  int LastShownRow() const {
    int last = LastUsedRow(model_.state());
    if (rows_ != kViewRows || last == 0) return last;
    return std::clamp(last - viewTop_ + 1, 0, kViewRows);
  }

  // The cursor put where the shell's prompt is to follow: below `lastRow` (1-based), or at
  // the top when nothing was written.
  static std::string BelowLastRow(int lastRow) {
    return lastRow == 0 ? "\x1b[H" : "\x1b[" + std::to_string(lastRow) + "H\r\n";
  }

  // Writes `out`, the terminal's settings back as they were found, the keys in flight
  // dropped.
  void GiveBack(const std::string& out) {
    restored_ = true;
    // On the way out a terminal that takes nothing more is simply left as it is.
    if (observer_ != nullptr) observer_->Sent(out);
    WriteAllToTerminal(kOutput, out);
    DropKeysInFlight();
    tcsetattr(kInput, TCSADRAIN, &original_);
    tcflush(kInput, TCIFLUSH);
    UninstallSignalHandlers(previousHandlers_);
  }

  // The look without waiting: true when a key is there to be handed out. Keys are taken
  // before the screen goes out: a key pressed once the screen shows is never one the program
  // saw as typed ahead of it (and may have discarded). Keys already taken are handed out
  // first, without a look at the terminal. The screen goes out once its changes have waited
  // a moment, so that a page drawn line by line between polls goes out whole; a resize, a
  // continue or the notice of a small terminal at once.
  bool TakeArrivedKeys() {
    if (!decoder_.HasKey() || tooSmall_) {
      ReadWithin(0);
      if (tooSmall_ || resizeNoted_ ||
          (changedSince_ && SteadyClock::now() - *changedSince_ >= kPollFlushDelay)) {
        Flush();
      }
    }
    // Under the too-small notice the program waits on: keys are kept until it can be seen.
    if (tooSmall_) {
      if (interrupted_) throw Interrupted();
      return false;
    }
    // The clock is read only while a key is unfinished: a flood of keys already decoded is
    // handed out without it.
    if (decoder_.Deadline()) decoder_.Expire(SteadyClock::now());
    return decoder_.HasKey();
  }

  // Drops a flood of keys typed ahead (a paste, a key held down over a slow link) for as
  // long as it goes on, instead of decoding it a piece at a time: the whole flood is one lot
  // of type-ahead. Each time more has come, one read of it unseen lets a pseudo-terminal's
  // writer go on (a drop alone does not), and the rest the terminal holds is dropped there.
  // A recorded session decodes the flood instead, since every key dropped is recorded.
  void DropFlood() {
    bool dropped = false;
    for (;;) {
      pollfd input{kInput, POLLIN, 0};
      if (poll(&input, 1, kFloodGap) <= 0 || !(input.revents & POLLIN)) break;
      if (tcgetpgrp(kInput) != getpgrp()) break;
      char unseen[kReadSize];
      if (read(kInput, unseen, sizeof unseen) <= 0) break;
      dropped = true;
      if (tcflush(kInput, TCIFLUSH) != 0) break;
    }
    if (dropped) decoder_.DroppedUnread();
  }

  // Waits up to `timeout` milliseconds (-1: as long as it takes) for keys or a resize, and
  // takes what has arrived.
  void ReadWithin(int timeout) {
    pollfd fds[2] = {{kInput, POLLIN, 0}, {resizeRead_, POLLIN, 0}};
    int ready = poll(fds, 2, timeout);
    if (ready < 0) {
      if (errno == EINTR) return;
      throw PlatformError(kErrorTerminalGone, "the terminal cannot be read");
    }
    if ((fds[1].revents & POLLIN) && DrainResizePipe()) resizeNoted_ = true;
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      // In the background a read would stop the program inside it, and brought back to the
      // front it would go on waiting there for a key (the shell has read the ones typed)
      // before the screen is drawn anew. It stops before the read instead; where the stop
      // does not take it to the front (ignored, or a group no shell watches), the read fails.
      if (pid_t front = tcgetpgrp(kInput); front >= 0 && front != getpgrp()) {
        raise(SIGTTIN);
        if (tcgetpgrp(kInput) == getpgrp()) return;
      }
      char bytes[kReadSize];
      ssize_t n = readInput_(kInput, bytes, sizeof bytes);
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
      if (n <= 0) throw PlatformError(kErrorTerminalGone, "the terminal has gone away");
      std::string_view taken(bytes, static_cast<std::size_t>(n));
      lastReadSize_ = taken.size();
      // Ctrl+C is never part of a longer key, so its byte alone tells it.
      if (tooSmall_ && taken.find(kCtrlC) != std::string_view::npos) interrupted_ = true;
      decoder_.Feed(taken, SteadyClock::now());
    }
  }

  // Waits for the rest of a key still on its way (one split by a slow link, whose first bytes
  // the decoder holds or has decided on) and drops it, so that it never reaches the shell or
  // the sibling. Waits no longer than the decoder says such a rest may take.
  void DropKeysInFlight() {
    for (;;) {
      SteadyClock::time_point now = SteadyClock::now();
      decoder_.Expire(now);
      std::optional<SteadyClock::time_point> until = decoder_.RestDueUntil();
      if (!until || now >= *until) return;
      auto left = std::chrono::ceil<std::chrono::milliseconds>(*until - now).count();
      pollfd input = {kInput, POLLIN, 0};
      int ready = poll(&input, 1, static_cast<int>(left));
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0 || !(input.revents & POLLIN)) return;
      char bytes[kReadSize];
      ssize_t n = readInput_(kInput, bytes, sizeof bytes);
      if (n <= 0) return;
      decoder_.Feed(std::string_view(bytes, static_cast<std::size_t>(n)), SteadyClock::now());
      while (decoder_.Next()) {
      }
    }
  }

  // A key the program is about to get, as the observer is told of it.
  std::string Read(std::string key) {
    if (observer_ != nullptr) observer_->KeyRead(key);
    return key;
  }

  // Notes when the screen model first changes after a flush.
  void Touch() {
    if (!changedSince_) changedSince_ = SteadyClock::now();
  }

  // Empties the resize pipe; true when a resize, or a continue after a stop, had been
  // signalled.
  bool DrainResizePipe() {
    char drain[64];
    bool resized = false;
    while (read(resizeRead_, drain, sizeof drain) > 0) resized = true;
    return resized;
  }

  // Reads the terminal's size. Large enough: everything is drawn anew at the next flush.
  // Too small: a one-line notice instead, until it is large enough again.
  void TakeSize() {
    resizeNoted_ = false;
    winsize size{};
    if (ioctl(kOutput, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) {
      size.ws_row = kScreenRows;
      size.ws_col = kScreenColumns;
    }
    rows_ = size.ws_row;
    columns_ = size.ws_col;
    if (observer_ != nullptr) observer_->Resized(columns_, rows_);
    painter_.Invalidate();
    // A terminal of 24 rows shows a view of 24 of the 25.
    tooSmall_ = rows_ < kViewRows || columns_ < kScreenColumns;
    if (tooSmall_) ShowTooSmallNotice();
  }

  // Says how large the terminal must be and how to end the program instead, and asks the
  // terminal once to grow (the xterm window-size request; terminals that do not allow it
  // ignore it).
  void ShowTooSmallNotice() {
    std::vector<std::string> lines = SizeNoticeLines(columns_, rows_);
    // Out of the line-drawing set the last paint may have left on, in which letters are line
    // pieces. The cursor is hidden only where the description says how: a terminal told to
    // hide it in a way its description lacks would never be told to show it again.
    std::string out = painter_.LeaveSequence() + "\x1b[0m" + profile_.hideCursor + "\x1b[2J\x1b[H";
    for (std::size_t i = 0; i < lines.size(); ++i) {
      out += "\x1b[" + std::to_string(i + 1) + "H" + lines[i];
    }
    noticeRows_ = static_cast<int>(lines.size());
    if (!askedToGrow_) {
      askedToGrow_ = true;
      out += "\x1b[8;" + std::to_string(std::max(rows_, kScreenRows)) + ";" +
             std::to_string(std::max(columns_, kScreenColumns)) + "t";
    }
    WriteOut(out);
  }

  // All of it, or the terminal counts as gone: a byte lost would leave the painter's record
  // of the screen wrong.
  void WriteOut(std::string_view bytes) {
    if (observer_ != nullptr) observer_->Sent(bytes);
    if (!WriteAllToTerminal(kOutput, bytes)) {
      throw PlatformError(kErrorTerminalGone, "the terminal takes no output");
    }
  }

  termios original_;
  int resizeRead_;
  int resizeWrite_;
  TerminalProfile profile_;
  // The program draws on the terminal's alternate screen (where it has one and the user did
  // not ask to keep the screen).
  bool alternateScreen_;
  GlyphEncoder encoder_;
  ScreenModel model_;
  Painter painter_;
  std::string note_;
  // On a terminal of 24 rows: the first screen row the view shows, and the screen as it was
  // painted last, against which the next frame's changes are told.
  int viewTop_ = 2;
  ScreenSnapshot viewed_;
  std::optional<SteadyClock::time_point> changedSince_;
  KeyDecoder decoder_;
  PreviousHandlers previousHandlers_;
  int rows_ = kScreenRows;
  int columns_ = kScreenColumns;
  bool tooSmall_ = false;
  // Rows the too-small notice takes, and whether the terminal was asked to grow (once a run).
  int noticeRows_ = 0;
  bool askedToGrow_ = false;
  // Ctrl+C came while the terminal was too small.
  bool interrupted_ = false;
  bool resizeNoted_ = false;
  // The bytes the last read of the terminal took.
  std::size_t lastReadSize_ = 0;
  bool restored_ = false;
  bool reading_;
  TerminalObserver* observer_;
  std::function<ssize_t(int, void*, std::size_t)> readInput_;
  std::array<char32_t, 256> glyphs_;
};

}  // namespace

std::unique_ptr<Terminal> Terminal::Open(ColourChoice colours, const CodePage& codePage,
                                         bool alternateScreen, std::string& error,
                                         TerminalModes modes) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    error = "wordview: standard input and output must be a terminal";
    return nullptr;
  }
  const char* term = std::getenv("TERM");
  TerminalProfile profile = LoadTerminalProfile(term);
  if (modes.cursorShape) profile.cursorShape = true;
  if (!profile.canAddress) {
    error = term == nullptr || *term == '\0'
                ? "wordview: TERM is not set; set it to the terminal's type, for instance "
                  "TERM=xterm-256color"
                : "wordview: the terminal TERM=" + std::string(term) +
                      " cannot move its cursor; run wordview in a terminal that can, with TERM "
                      "set to its type, for instance TERM=xterm-256color";
    return nullptr;
  }
  std::string note;
  if (profile.damaged) {
    note = "wordview: the terminfo description of TERM=" + profile.term +
           " is damaged (or not a plain file) and was left unread; the built-in "
           "xterm-compatible one was used";
  } else if (!profile.described) {
    note = "wordview: TERM=" + profile.term +
           " has no terminfo description here; the built-in xterm-compatible one was used "
           "(install ncurses-term or set TERM to a described type)";
  }
  termios original{};
  if (tcgetattr(STDIN_FILENO, &original) != 0) {
    error = "wordview: cannot read the terminal's settings";
    return nullptr;
  }
  int resizePipe[2];
  if (pipe2(resizePipe, O_NONBLOCK | O_CLOEXEC) != 0) {
    error = "wordview: cannot set up the terminal";
    return nullptr;
  }
  ColourMode mode = ChooseColourMode(colours, ColortermFor(profile.term, std::getenv("COLORTERM")),
                                     profile.colours, profile.directColour);
  GlyphEncoder encoder = GlyphEncoder::ForCodeset(codePage.Glyphs(), LocaleCodeset(), profile);
  auto terminal = std::make_unique<UnixTerminal>(original, resizePipe[0], resizePipe[1], mode,
                                                 std::move(profile), std::move(encoder), codePage,
                                                 std::move(note), alternateScreen, modes);
  terminal->Start();
  return terminal;
}

}  // namespace wordview
