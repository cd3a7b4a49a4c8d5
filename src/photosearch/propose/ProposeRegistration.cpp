/*
 * Runs the registerActions step of the base and then the audio propose view controller.
 */
#include "photosearch/propose/ProposeRegistration.h"

#include "photosearch/propose/AudioProposeViewController.h"
#include "photosearch/propose/BaseProposeViewController.h"

namespace kelvo {

void registerPropose() {
  BaseProposeViewController::registerActions();
  AudioProposeViewController::registerActions();
}

}  // namespace kelvo
