/* When a page answers a key, seen from outside as a user sees it. */
#ifndef KEY_PROBE_H
#define KEY_PROBE_H

#include <X11/Xlib.h>

typedef struct {
  double first_pressed_ms;  /* to the first press: the controls shown and still */
  double first_answered_ms; /* to the frame that answered it */
  double prompt_from_ms;    /* to the answer of the last press that waited longer than
                               kPromptMs, or to the first answer when none did */
  double longest_wait_ms;   /* from a press to its answer, the longest */
  int presses;
} KeyFigures;

/* Waits until Velmo's timer screen shows its controls and holds still, then
 * presses Space in `window`, waits for the frame that answers it, lets it
 * settle and presses again, until `until_ms`. Times in KeyFigures count from
 * `start` (of now_ms()'s clock). Each wait gives up after `limit_ms`.
 * Returns 1 when every press was answered. */
int probe_space(Display *d, Window window, double start, double until_ms, double limit_ms, KeyFigures *out);

double now_ms(void);

#endif
