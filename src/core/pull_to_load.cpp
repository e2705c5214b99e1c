/*
 * Turns each pull reading into load, tell and rest requests, with one flag holding off repeat
 * loads until rest.
 */
#include "core/pull_to_load.h"

namespace zerov {

PullToLoad::Step PullToLoad::pulled(double pull) {
  Step step;
  if (pull > load_past && !loading) {
    loading = true;
    step.load = true;
  }
  step.tell = pull > tell_past;
  if (pull <= rest_at) {
    loading = false;
    step.rest = true;
  }
  return step;
}

}  // namespace zerov
