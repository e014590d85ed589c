// Work over n items split into a few parts that run side by side: the calling thread takes the
// first part, a thread started for the call each other part, and it returns when every part is
// done and its threads have ended. A part whose thread the system refuses runs on the calling
// thread; the first refusal of a run is logged, later ones are not.
#pragma once
#include <functional>

class QThread;

// The parts run_in_parts splits n items into: at most one per core (and at most four), none of
// fewer than minPerPart items; at least one.
int parts_for(int n, int minPerPart);
// Part p of parts holds the items [part_begin(n, parts, p), part_begin(n, parts, p + 1)).
int part_begin(int n, int parts, int p);
// work(part, from, to) for each part of parts_for(n, minPerPart).
void run_in_parts(int n, int minPerPart, const std::function<void(int part, int from, int to)> &work);
// Tests: setup(thread) is called on each part's thread before it is started (nullptr: none).
void set_part_thread_setup(void (*setup)(QThread &));
