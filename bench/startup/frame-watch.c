/* Starts a program and measures it from outside, as a user would see it:
 *   frame-watch [--from-start] [--space] SECONDS -- PROGRAM [ARGS...]
 * prints "window_ms=<exec to the window shown on screen>",
 * "first_frame_ms=<exec to the first frame the page painted>",
 * "pss_kib=<PSS of the program and all its descendants SECONDS later>" and
 * "cpu_ms=<the CPU time that tree has used by then>", then ends the program.
 * SECONDS count from the first painted frame, or from the start with
 * --from-start. With --space it presses Space until then, from the moment
 * the page shows its controls, each press once the last has been answered
 * (see key-probe.c), and prints, from exec: "key_pressed_ms=" to the first
 * press, "key_answered_ms=" to the frame that answered it, "keys_prompt_ms="
 * to the answer of the last press that waited long (the time from which the
 * page answers keys promptly), then "key_longest_wait_ms=" and "key_presses=".
 *
 * "Painted" means at least 0.5 % of the sampled content is brighter than
 * near-black (some channel above kNearBlack): the page's own pixels, not the
 * empty window's background (10, 10, 12), nor a dark page or veil over it,
 * which a user cannot tell from the empty window. The frame counted is the first
 * one that stays painted for HOLD_MS: a flash that the window takes back
 * (a page shown in the wrong theme for a moment, say) is not the page. */
#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dirent.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "key-probe.h"

static int ignore_x_errors(Display *d, XErrorEvent *e) {
  (void)d;
  (void)e;
  return 0;
}

static long window_pid(Display *d, Window w) {
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char *data = NULL;
  long pid = -1;
  if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_PID", False), 0, 1, False, XA_CARDINAL, &type, &format,
                         &count, &after, &data) == Success &&
      data != NULL && count == 1)
    pid = (long)*(unsigned long *)data;
  if (data) XFree(data);
  return pid;
}

/* The managed client window of process `pid`, from the window manager's list. */
static Window find_window(Display *d, pid_t pid) {
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char *data = NULL;
  Window found = 0;
  if (XGetWindowProperty(d, DefaultRootWindow(d), XInternAtom(d, "_NET_CLIENT_LIST", False), 0, 1024, False,
                         XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
      data != NULL) {
    Window *windows = (Window *)data;
    for (unsigned long i = 0; i < count && !found; i++)
      if (window_pid(d, windows[i]) == pid) found = windows[i];
  }
  if (data) XFree(data);
  return found;
}

static int viewable(Display *d, Window w) {
  XWindowAttributes attributes;
  return XGetWindowAttributes(d, w, &attributes) && attributes.map_state == IsViewable;
}

/* The brightest a channel of an unpainted pixel may be. */
enum { kNearBlack = 24 };

/* Samples nine one-pixel rows across the window, read from the screen where
 * the window lies, as a user sees it (the web view may draw through a surface
 * that the window's own image does not show). Small reads keep the probe from
 * competing with the program for the X server. */
static int painted(Display *d, Window w) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(d, w, &attributes) || attributes.map_state != IsViewable) return 0;
  int left = 0, top = 0;
  Window child;
  XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &left, &top, &child);
  long differing = 0, total = 0;
  for (int row = 1; row <= 9; row++) {
    XImage *image = XGetImage(d, DefaultRootWindow(d), left, top + attributes.height * row / 10,
                              attributes.width, 1, AllPlanes, ZPixmap);
    if (image == NULL) return 0;
    for (int x = 0; x < image->width; x++) {
      unsigned long p = XGetPixel(image, x, 0);
      int r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
      int blank = r <= kNearBlack && g <= kNearBlack && b <= kNearBlack;
      differing += !blank;
      total++;
    }
    XDestroyImage(image);
  }
  return total > 0 && differing * 200 >= total;
}

static long pss_kib(pid_t pid) {
  char path[64], line[256];
  long sum = 0;
  snprintf(path, sizeof path, "/proc/%d/smaps_rollup", pid);
  FILE *f = fopen(path, "r");
  if (f) {
    while (fgets(line, sizeof line, f))
      if (strncmp(line, "Pss:", 4) == 0) sum += atol(line + 4);
    fclose(f);
  }
  return sum;
}

/* User and system time of `pid` and of its children it has waited for. */
static double cpu_ms(pid_t pid) {
  char path[64], buffer[1024];
  snprintf(path, sizeof path, "/proc/%d/stat", pid);
  FILE *f = fopen(path, "r");
  if (!f) return 0;
  size_t len = fread(buffer, 1, sizeof buffer - 1, f);
  fclose(f);
  buffer[len] = '\0';
  /* After the last ')': state is field 3; utime, stime, cutime, cstime are 14 to 17. */
  char *close = strrchr(buffer, ')');
  unsigned long long utime = 0, stime = 0;
  long long cutime = 0, cstime = 0;
  if (!close || sscanf(close + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu %lld %lld", &utime, &stime,
                       &cutime, &cstime) != 4)
    return 0;
  return (double)(utime + stime + cutime + cstime) * 1000.0 / sysconf(_SC_CLK_TCK);
}

/* Fills `out` with `root` and all its descendants; returns their count. */
static int process_tree(pid_t root, pid_t *out, int max) {
  int n = 0;
  out[n++] = root;
  for (int i = 0; i < n; i++) {
    DIR *proc = opendir("/proc");
    struct dirent *entry;
    while (proc && (entry = readdir(proc)) != NULL && n < max) {
      pid_t pid = (pid_t)atoi(entry->d_name);
      if (pid <= 0) continue;
      char path[64];
      snprintf(path, sizeof path, "/proc/%d/stat", pid);
      FILE *f = fopen(path, "r");
      if (!f) continue;
      int ppid = 0;
      /* pid (comm) state ppid: comm may hold spaces, so read after the last ')'. */
      char buffer[512];
      size_t len = fread(buffer, 1, sizeof buffer - 1, f);
      fclose(f);
      buffer[len] = '\0';
      char *close = strrchr(buffer, ')');
      if (close && sscanf(close + 2, "%*c %d", &ppid) == 1 && ppid == out[i]) out[n++] = pid;
    }
    if (proc) closedir(proc);
  }
  return n;
}

int main(int argc, char **argv) {
  int from_start = 0, space = 0, first = 1;
  for (; first < argc && strncmp(argv[first], "--", 2) == 0 && argv[first][2]; first++) {
    if (strcmp(argv[first], "--from-start") == 0) from_start = 1;
    else if (strcmp(argv[first], "--space") == 0) space = 1;
    else break;
  }
  if (argc < first + 3 || strcmp(argv[first + 1], "--") != 0) {
    fprintf(stderr, "usage: frame-watch [--from-start] [--space] SECONDS -- PROGRAM [ARGS...]\n");
    return 2;
  }
  const int seconds = atoi(argv[first]);
  char **program = argv + first + 2;
  Display *d = XOpenDisplay(NULL);
  if (!d) {
    fprintf(stderr, "frame-watch: no display\n");
    return 2;
  }
  XSetErrorHandler(ignore_x_errors);

  const double start = now_ms();
  pid_t child = fork();
  if (child == 0) {
    execvp(program[0], program);
    perror("exec");
    _exit(127);
  }

  enum { HOLD_MS = 300 };
  double first_frame = -1, shown = -1;
  Window window = 0;
  while (now_ms() - start < 60000) {
    if (!window) window = find_window(d, child);
    if (window && shown < 0 && viewable(d, window)) shown = now_ms() - start;
    if (window && painted(d, window)) {
      if (first_frame < 0) first_frame = now_ms() - start;
      if (now_ms() - start - first_frame >= HOLD_MS) break;
    } else {
      first_frame = -1;
    }
    usleep(5000);
  }
  const double sample_at = (from_start ? 0 : first_frame) + seconds * 1000.0;
  KeyFigures keys;
  int keys_answered = 0;
  if (first_frame < 0)
    fprintf(stderr, "frame-watch: no painted frame within 60 s\n");
  else if (space && !(keys_answered = probe_space(d, window, start, sample_at, 60000, &keys)))
    fprintf(stderr, "frame-watch: Space unanswered for 60 s\n");
  if (first_frame >= 0 && now_ms() - start < sample_at) usleep((useconds_t)((sample_at - (now_ms() - start)) * 1000));
  pid_t tree[64];
  const int n = process_tree(child, tree, 64);
  const int measured = first_frame >= 0 && (!space || keys_answered);
  if (measured) {
    long pss = 0;
    double cpu = 0;
    for (int i = 0; i < n; i++) {
      pss += pss_kib(tree[i]);
      cpu += cpu_ms(tree[i]);
    }
    printf("window_ms=%.1f\nfirst_frame_ms=%.1f\npss_kib=%ld\ncpu_ms=%.0f\nprocesses=%d\n", shown, first_frame, pss,
           cpu, n);
    if (space)
      printf("key_pressed_ms=%.1f\nkey_answered_ms=%.1f\nkeys_prompt_ms=%.1f\nkey_longest_wait_ms=%.1f\nkey_presses=%d\n",
             keys.first_pressed_ms, keys.first_answered_ms, keys.prompt_from_ms, keys.longest_wait_ms, keys.presses);
  }
  /* The program first, so it closes as on a user's request; then whatever of
   * its tree is left after a grace period. */
  kill(child, SIGTERM);
  int reaped = 0;
  for (int waited = 0; waited < 300 && !reaped; waited++) {
    reaped = waitpid(child, NULL, WNOHANG) == child;
    if (!reaped) usleep(10000);
  }
  for (int i = n - 1; i > 0; i--) kill(tree[i], SIGKILL);
  if (!reaped) {
    kill(child, SIGKILL);
    waitpid(child, NULL, 0);
  }
  XCloseDisplay(d);
  return !measured;
}
