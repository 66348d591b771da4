/* Every backdrop Velmo draws lies under a 40 % black veil, so no pixel of it
 * gets brighter than 153 in its darkest channel; only the page's white parts
 * (the clock, the start button) reach 250. A pixel that changes by 100 or
 * more to or from 240 and above is therefore one of those white parts
 * changing, never the backdrop (the chosen picture arriving, say): Space
 * turns the button's Play into Pause and lights up Lap and Reset, and the
 * next Space turns Pause back into Play. Once the first answer has shown
 * where the controls are, only their box is watched, so the running clock
 * above them is no answer. */
#include "key-probe.h"

#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <time.h>
#include <unistd.h>

enum {
  kWhite = 250,
  kJumpTo = 240,
  kJump = 100,
  /* More changed pixels than a text caret or a stray antialiased edge. */
  kChangedPixels = 40,
  /* Held still this long, the controls are rendered and the page listens. */
  kStillMs = 200,
  /* Held still this long after an answer, its transitions have ended. */
  kSettledMs = 100,
  kPollMs = 5,
  /* A wait anyone notices, yet longer than the hiccups of a slow, shared
   * machine; far shorter than a page whose main thread is busy. */
  kPromptMs = 500,
  /* Around the controls' box: their edges' antialiasing moves a little. */
  kPad = 8,
};

double now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

/* The window's area of the screen, read through shared memory: whole frames
 * every few milliseconds would otherwise cross the X socket. */
typedef struct {
  XImage *image;
  XShmSegmentInfo shm;
  unsigned char *darkest; /* each pixel's darkest channel */
} Grab;

static int grab_open(Display *d, Window w, Grab *g) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, w, &a)) return 0;
  memset(g, 0, sizeof *g);
  g->image = XShmCreateImage(d, DefaultVisual(d, DefaultScreen(d)), DefaultDepth(d, DefaultScreen(d)), ZPixmap, NULL,
                             &g->shm, a.width, a.height);
  if (!g->image) return 0;
  g->shm.shmid = shmget(IPC_PRIVATE, (size_t)g->image->bytes_per_line * g->image->height, IPC_CREAT | 0600);
  g->shm.shmaddr = g->image->data = shmat(g->shm.shmid, NULL, 0);
  shmctl(g->shm.shmid, IPC_RMID, NULL); /* gone once both sides detach */
  g->shm.readOnly = False;
  g->darkest = malloc((size_t)a.width * a.height);
  return g->shm.shmaddr != (void *)-1 && g->darkest && XShmAttach(d, &g->shm);
}

static void grab_close(Display *d, Grab *g) {
  XShmDetach(d, &g->shm);
  XDestroyImage(g->image);
  shmdt(g->shm.shmaddr);
  free(g->darkest);
}

/* Reads the window's area of the screen into g->darkest. */
static int grab(Display *d, Window w, Grab *g) {
  int left = 0, top = 0;
  Window child;
  XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &left, &top, &child);
  if (!XShmGetImage(d, DefaultRootWindow(d), g->image, left, top, AllPlanes)) return 0;
  const int width = g->image->width, height = g->image->height;
  for (int y = 0; y < height; y++) {
    const unsigned int *row = (const unsigned int *)(g->image->data + (size_t)y * g->image->bytes_per_line);
    for (int x = 0; x < width; x++) {
      const unsigned int p = row[x];
      unsigned int least = p & 0xff;
      if (((p >> 8) & 0xff) < least) least = (p >> 8) & 0xff;
      if (((p >> 16) & 0xff) < least) least = (p >> 16) & 0xff;
      g->darkest[(size_t)y * width + x] = (unsigned char)least;
    }
  }
  return 1;
}

static size_t pixels(const Grab *g) { return (size_t)g->image->width * g->image->height; }

typedef struct {
  int left, top, right, bottom; /* right and bottom exclusive */
} Box;

static int shows_controls(const Grab *g) {
  size_t white = 0;
  for (size_t i = 0; i < pixels(g); i++) white += g->darkest[i] >= kWhite;
  return white * 100 >= pixels(g); /* 1 %: the clock's digits alone cover more */
}

/* Counts the white parts' pixels inside `area` that changed since `before`;
 * widens `changed` (when given) to hold them. */
static size_t white_parts_changed(const unsigned char *before, const Grab *now, Box area, Box *changed) {
  const int width = now->image->width;
  size_t count = 0;
  for (int y = area.top; y < area.bottom; y++) {
    for (int x = area.left; x < area.right; x++) {
      const int a = before[(size_t)y * width + x], b = now->darkest[(size_t)y * width + x];
      if (abs(a - b) < kJump || (a < kJumpTo && b < kJumpTo)) continue;
      count++;
      if (changed) {
        if (x < changed->left) changed->left = x;
        if (y < changed->top) changed->top = y;
        if (x >= changed->right) changed->right = x + 1;
        if (y >= changed->bottom) changed->bottom = y + 1;
      }
    }
  }
  return count;
}

/* Waits until `area` has held still for `still_ms` (and, with
 * `need_controls`, the controls are on screen), at most `limit_ms`; leaves
 * the last frame in `before`. */
static int wait_still(Display *d, Window w, Grab *g, unsigned char *before, Box area, int need_controls,
                      double still_ms, double limit_ms) {
  const double began = now_ms();
  double still_since = -1;
  while (now_ms() - began < limit_ms && grab(d, w, g)) {
    const int still = (!need_controls || shows_controls(g)) &&
                      white_parts_changed(before, g, area, NULL) < kChangedPixels;
    memcpy(before, g->darkest, pixels(g));
    if (!still) still_since = -1;
    else if (still_since < 0) still_since = now_ms();
    else if (now_ms() - still_since >= still_ms) return 1;
    usleep(kPollMs * 1000);
  }
  return 0;
}

/* Waits, at most `limit_ms`, for `area` to change from `before`; returns
 * the time of the frame that shows it (now_ms's clock), or -1. */
static double wait_answer(Display *d, Window w, Grab *g, const unsigned char *before, Box area, Box *changed,
                          double limit_ms) {
  const double began = now_ms();
  while (now_ms() - began < limit_ms && grab(d, w, g)) {
    if (white_parts_changed(before, g, area, changed) >= kChangedPixels) return now_ms();
    usleep(kPollMs * 1000);
  }
  return -1;
}

static void press_space(Display *d, Window w) {
  XSetInputFocus(d, w, RevertToParent, CurrentTime);
  const KeyCode space = XKeysymToKeycode(d, XK_space);
  XTestFakeKeyEvent(d, space, True, CurrentTime);
  XTestFakeKeyEvent(d, space, False, CurrentTime);
  XFlush(d);
}

int probe_space(Display *d, Window w, double start, double until_ms, double limit_ms, KeyFigures *out) {
  Grab g;
  if (!grab_open(d, w, &g)) return 0;
  unsigned char *before = calloc(pixels(&g), 1);
  Box area = {0, 0, g.image->width, g.image->height};
  memset(out, 0, sizeof *out);
  int answered = before && wait_still(d, w, &g, before, area, 1, kStillMs, limit_ms);
  while (answered) {
    press_space(d, w);
    const double pressed = now_ms();
    Box changed = {g.image->width, g.image->height, 0, 0};
    const double shown = wait_answer(d, w, &g, before, area, &changed, limit_ms);
    answered = shown >= 0;
    if (!answered) break;
    if (out->presses++ == 0) {
      out->first_pressed_ms = pressed - start;
      out->first_answered_ms = out->prompt_from_ms = shown - start;
      area = (Box){changed.left > kPad ? changed.left - kPad : 0, changed.top > kPad ? changed.top - kPad : 0,
                   changed.right + kPad < g.image->width ? changed.right + kPad : g.image->width,
                   changed.bottom + kPad < g.image->height ? changed.bottom + kPad : g.image->height};
    }
    if (shown - pressed > kPromptMs) out->prompt_from_ms = shown - start;
    if (shown - pressed > out->longest_wait_ms) out->longest_wait_ms = shown - pressed;
    if (now_ms() - start >= until_ms) break;
    answered = wait_still(d, w, &g, before, area, 0, kSettledMs, limit_ms);
  }
  free(before);
  grab_close(d, &g);
  return answered;
}
