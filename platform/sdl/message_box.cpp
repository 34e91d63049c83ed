/*
 * Puts up a dialog over its own connection to the X server and blocks until it is answered or
 * called off. The font is chosen first, because the wrapping, the window's size and the button's
 * place in Layout are measured with it. Draw and Answers read that same Layout, so a click is
 * tested against the button as painted. The event loop empties Xlib's queue, asks the caller
 * whether to stop, and sleeps briefly before the next round.
 */
#include "platform/sdl/message_box.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <sys/select.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "platform/cp437.h"

namespace platform {

namespace {

using Line = std::vector<XChar2b>;

std::u32string Characters(const std::string& utf8) {
  const std::vector<char32_t> decoded = DecodeUtf8(utf8);
  return std::u32string(decoded.begin(), decoded.end());
}

constexpr int kPadding = 16, kButtonW = 80, kButtonH = 26, kMostTextWidth = 480;

// The text's characters as the font's two-byte codes: a font of ISO 10646
// takes every character of the first plane, another (Latin-1) those below
// 256; the rest show as '?'.
Line Codes(const std::u32string& text, bool unicodeFont) {
  Line line;
  for (const char32_t c : text) {
    // With a Latin-1 font U+20AC shows as '?'; with a Unicode one it becomes the bytes 0x20 and
    // 0xAC.
    const char32_t shown = c <= (unicodeFont ? 0xFFFFu : 0xFFu) ? c : U'?';
    line.push_back(XChar2b{static_cast<unsigned char>(shown >> 8), static_cast<unsigned char>(shown & 0xFF)});
  }
  return line;
}

int Width(XFontStruct* font, const Line& line) {
  return XTextWidth16(font, line.data(), static_cast<int>(line.size()));
}

// The text in lines of at most `most` pixels, broken at blanks (and at
// '\n'); a word longer than a line is cut where it must.
std::vector<Line> Wrapped(XFontStruct* font, bool unicodeFont, const std::string& text, int most) {
  std::vector<Line> lines;
  std::u32string paragraph;
  const auto flush = [&] {
    std::u32string rest = paragraph;
    // Runs at least once, so an empty paragraph still gives a blank line.
    do {
      size_t fit = rest.size();
      // fit shrinks on every pass and stops at 1, so even a character wider than the line is taken
      // and the outer loop moves on. With room for 8 characters, "hello world" goes from 11 to the
      // blank at 5, giving "hello" and then "world".
      while (fit > 1 && Width(font, Codes(rest.substr(0, fit), unicodeFont)) > most) {
        const size_t blank = rest.rfind(U' ', fit - 1);
        fit = blank != std::u32string::npos && blank > 0 ? blank : fit - 1;
      }
      lines.push_back(Codes(rest.substr(0, fit), unicodeFont));
      rest = rest.substr(fit);
      while (!rest.empty() && rest[0] == U' ') rest.erase(0, 1);
    } while (!rest.empty());
    paragraph.clear();
  };
  for (const char32_t c : Characters(text)) {
    if (c == U'\n') {
      flush();
    } else {
      paragraph += c;
    }
  }
  flush();
  return lines;
}

void SetUtf8(Display* d, Window w, const char* property, const std::string& value) {
  XChangeProperty(d, w, XInternAtom(d, property, False), XInternAtom(d, "UTF8_STRING", False), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(value.data()), static_cast<int>(value.size()));
}

// What the desktop is told of the box: its title, that it is a dialog over
// `parent`, the program's class, the process and machine it belongs to.
void Describe(Display* d, Window w, const MessageBox& box, unsigned long parent) {
  std::string latin1;
  // WM_NAME is set as Latin-1, so other characters turn into '?' there; _NET_WM_NAME below carries
  // the title in full.
  for (const char32_t c : DecodeUtf8(box.title)) latin1 += static_cast<char>(c < 0x100 ? c : U'?');
  XStoreName(d, w, latin1.c_str());
  SetUtf8(d, w, "_NET_WM_NAME", box.title);
  std::string name = box.program;
  XClassHint hint{name.data(), name.data()};
  XSetClassHint(d, w, &hint);
  // Xlib takes 32-bit property data as an array of long, even where long has 64 bits.
  const long pid = static_cast<long>(getpid());
  XChangeProperty(d, w, XInternAtom(d, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);
  char host[HOST_NAME_MAX + 1] = {};
  if (gethostname(host, sizeof host - 1) == 0) {
    XChangeProperty(d, w, XA_WM_CLIENT_MACHINE, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(host), static_cast<int>(std::string(host).size()));
  }
  const Atom dialog = XInternAtom(d, "_NET_WM_WINDOW_TYPE_DIALOG", False);
  XChangeProperty(d, w, XInternAtom(d, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&dialog), 1);
  if (parent != 0) XSetTransientForHint(d, w, parent);
  XWMHints hints{};
  hints.flags = InputHint;
  hints.input = True;
  XSetWMHints(d, w, &hints);
}

struct Layout {
  std::vector<Line> lines;
  Line button;
  int lineHeight, width, height, buttonX, buttonY;
};

Layout Lay(XFontStruct* font, bool unicodeFont, const MessageBox& box) {
  Layout l;
  l.lines = Wrapped(font, unicodeFont, box.text, kMostTextWidth);
  l.button = Codes(Characters(box.button), unicodeFont);
  l.lineHeight = font->ascent + font->descent + 2;
  int widest = kButtonW;
  for (const Line& line : l.lines) widest = std::max(widest, Width(font, line));
  l.width = widest + 2 * kPadding;
  // Padding above the text, between text and button, and below the button: two lines of 15 pixels
  // give 16 + 30 + 16 + 26 + 16 = 104, and buttonY = 62.
  l.height = kPadding + static_cast<int>(l.lines.size()) * l.lineHeight + kPadding + kButtonH + kPadding;
  l.buttonX = (l.width - kButtonW) / 2;
  l.buttonY = l.height - kPadding - kButtonH;
  return l;
}

void Draw(Display* d, Window w, GC gc, XFontStruct* font, const Layout& l, unsigned long ink, unsigned long paper) {
  XSetForeground(d, gc, paper);
  XFillRectangle(d, w, gc, 0, 0, static_cast<unsigned>(l.width), static_cast<unsigned>(l.height));
  XSetForeground(d, gc, ink);
  int y = kPadding + font->ascent;
  for (const Line& line : l.lines) {
    XDrawString16(d, w, gc, kPadding, y, line.data(), static_cast<int>(line.size()));
    y += l.lineHeight;
  }
  // XDrawRectangle covers one pixel more than the size given, so this outline fills exactly 80 by
  // 26, the area Answers tests.
  XDrawRectangle(d, w, gc, l.buttonX, l.buttonY, kButtonW - 1, kButtonH - 1);
  const int textX = l.buttonX + (kButtonW - Width(font, l.button)) / 2;
  const int textY = l.buttonY + (kButtonH + font->ascent - font->descent) / 2;
  XDrawString16(d, w, gc, textX, textY, l.button.data(), static_cast<int>(l.button.size()));
  XFlush(d);
}

// An event that answers the box: a key's release, of a key pressed in
// the box (not one held down when it opened), as buttons answer at theirs.
bool Answers(const XEvent& e, const Layout& l, Atom close, KeySym& pressed) {
  switch (e.type) {
    case KeyPress:
    case KeyRelease: {
      XKeyEvent key = e.xkey;
      const KeySym sym = XLookupKeysym(&key, 0);
      if (sym != XK_Return && sym != XK_KP_Enter && sym != XK_Escape && sym != XK_space) return false;
      // A later press replaces the one remembered: Space down, Enter down, Space up answers
      // nothing, and Enter up then answers.
      if (e.type == KeyPress) pressed = sym;
      return e.type == KeyRelease && sym == pressed;
    }
    case ButtonRelease:
      return e.xbutton.button == Button1 && e.xbutton.x >= l.buttonX && e.xbutton.x < l.buttonX + kButtonW &&
             e.xbutton.y >= l.buttonY && e.xbutton.y < l.buttonY + kButtonH;
    case ClientMessage: return static_cast<Atom>(e.xclient.data.l[0]) == close;
    default: return false;
  }
}

}  // namespace

MessageBoxEnd ShowMessageBox(const MessageBox& box, unsigned long parent, const std::function<bool()>& cancelled) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return MessageBoxEnd::kNotShown;
  XFontStruct* font = XLoadQueryFont(d, "-misc-fixed-medium-r-normal--13-*-*-*-*-*-iso10646-1");
  const bool unicodeFont = font != nullptr;
  if (!font) font = XLoadQueryFont(d, "fixed");
  // Without a font nothing can be measured or drawn, so this counts as not shown, just like a
  // missing display.
  if (!font) {
    XCloseDisplay(d);
    return MessageBoxEnd::kNotShown;
  }
  const Layout l = Lay(font, unicodeFont, box);
  const int screen = DefaultScreen(d);
  const Window root = RootWindow(d, screen);
  const unsigned long ink = BlackPixel(d, screen), paper = WhitePixel(d, screen);
  const int x = (DisplayWidth(d, screen) - l.width) / 2, y = (DisplayHeight(d, screen) - l.height) / 2;
  const Window w = XCreateSimpleWindow(d, root, x, y, static_cast<unsigned>(l.width), static_cast<unsigned>(l.height),
                                       0, ink, paper);
  Describe(d, w, box, parent);
  XSizeHints size{};
  size.flags = PPosition | PMinSize | PMaxSize;
  size.x = x;
  size.y = y;
  // Equal smallest and largest sizes ask the window manager not to let the box be resized, as the
  // layout is worked out once.
  size.min_width = size.max_width = l.width;
  size.min_height = size.max_height = l.height;
  XSetWMNormalHints(d, w, &size);
  // Without this protocol the window manager may cut the connection when the box is closed, and
  // Xlib then ends the process.
  Atom close = XInternAtom(d, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(d, w, &close, 1);
  // Chosen before the window is mapped, or the first Expose, which draws the box, could be missed.
  XSelectInput(d, w, ExposureMask | KeyPressMask | KeyReleaseMask | ButtonReleaseMask | StructureNotifyMask);
  GC gc = XCreateGC(d, w, 0, nullptr);
  XSetFont(d, gc, font->fid);
  XMapRaised(d, w);
  XFlush(d);

  MessageBoxEnd end = MessageBoxEnd::kCancelled;
  const int fd = ConnectionNumber(d);
  bool answered = false;
  KeySym pressed = NoSymbol;
  while (!answered) {
    // Xlib may already hold events it has read from the socket, which select would not report, so
    // the queue is emptied before the wait.
    while (XPending(d) > 0) {
      XEvent e;
      XNextEvent(d, &e);
      if (e.type == Expose && e.xexpose.count == 0) Draw(d, w, gc, font, l, ink, paper);
      if (Answers(e, l, close, pressed)) answered = true;
    }
    // Tested before cancelled, so an answer in the same round wins.
    if (answered) {
      end = MessageBoxEnd::kAnswered;
      break;
    }
    if (cancelled()) break;
    fd_set read;
    FD_ZERO(&read);
    FD_SET(fd, &read);
    // Set afresh each round, since select may change both the set and the time left. An early
    // return, as on a signal, just starts another round.
    timeval wait{0, 50'000};
    select(fd + 1, &read, nullptr, nullptr, &wait);
  }
  XFreeGC(d, gc);
  XDestroyWindow(d, w);
  XFreeFont(d, font);
  XCloseDisplay(d);
  return end;
}

}  // namespace platform
