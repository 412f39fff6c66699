/*
 * Records the player's answer on personalised ads and starts advertising with it. Until
 * "ConsentSet" exists, start() shows the panel and leaves advertising alone; Accept or Decline
 * then does both jobs. The answer has to be stored before advertising starts, since AdService
 * reads it from the store.
 */
#include "shell/consent_and_policy.h"

#include "platform/engine.h"
#include "platform/store/progress_store.h"
#include "shell/ads/ad_service.h"

namespace gloop {

namespace {
void initialiseAds(const Component& by) { Advertising::of(by).initialise(); }
void setShown(GameObject* panel, bool on) {
  if (panel) panel->setActive(on);
}
}  // namespace

void ConcentAndPolicy::describe(Describe<ConcentAndPolicy>& d) {
  d.field("consentPanel", &ConcentAndPolicy::consentPanel)
      .field("privacyPanel", &ConcentAndPolicy::privacyPanel)
      .method("Accept", &ConcentAndPolicy::Accept)
      .method("Decline", &ConcentAndPolicy::Decline)
      .method("ShowPrivacy", &ConcentAndPolicy::ShowPrivacy)
      .method("PrivacyOkay", &ConcentAndPolicy::PrivacyOkay);
}

void ConcentAndPolicy::start() {
  // Tests that an answer exists, not what it is: a stored 0 from Decline also keeps the panel
  // closed.
  if (engine().store().has("ConsentSet")) {
    initialiseAds(*this);
    setShown(consentPanel, false);
  } else {
    setShown(consentPanel, true);
  }
}

void ConcentAndPolicy::Accept() {
  engine().store().set("ConsentSet", 1);
  setShown(consentPanel, false);
  initialiseAds(*this);
}

void ConcentAndPolicy::Decline() {
  engine().store().set("ConsentSet", 0);
  setShown(consentPanel, false);
  initialiseAds(*this);  // the requests then ask for non-personalised ads
}

void ConcentAndPolicy::ShowPrivacy() { setShown(privacyPanel, true); }
void ConcentAndPolicy::PrivacyOkay() { setShown(privacyPanel, false); }

}  // namespace gloop
