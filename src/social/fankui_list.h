#pragma once

#include <cstdint>
#include <vector>

#include "core/panel.h"
#include "core/pending_request.h"
#include "core/pull_to_load.h"
#include "engine/timer.h"

namespace zerov {

struct Fankuistruct;
class ListView;

/// The feedback history over the compose panel: the player's texts and the operator's replies
/// from the feedback store, newest activity first, older pages loaded when the list is pulled up
/// past its end. The compose box stays shrunk behind it until it closes.
class FankuiList : public DialogPanel {
 public:
  FankuiList() : DialogPanel({.ui_name = "FankuiList", .layout = "res/ui/fankui/FankuiList"}) {}

  /// Opens the history unless it is open: drawn from the store when it holds entries, else after
  /// the store's page 1.
  void show();
  /// Grows the compose box back and shrinks away.
  void hide() override;

  /// Draws the store's entries afresh, and clears the new-reply mark. Only while it is up.
  void setFankuiList(const std::vector<Fankuistruct>& entries);

 protected:
  void ctor(Node& panel) override;

 private:
  /// The first filling after opening: from the store, or its page 1 when it holds nothing.
  void getFankuiList();
  void draw(const std::vector<Fankuistruct>& entries);
  ListView* list() const;
  void add_entry(ListView& list, const char* kind, std::int64_t id, const std::string& time,
                 const std::string& text, bool reply);
  void ScrollViewEventListener();
  void getMoreFankui();
  /// Asks the store for a page with the spinner up, until this request ends.
  void ask(int page);

  Handle<> bgb;
  /// The pull mark: a pull asked for a page, until the list rests or is drawn.
  PullToLoad getMoreFeed{.load_past = 80, .tell_past = 50, .rest_at = 20};
  /// The page request that the spinner and the pull mark wait for.
  PendingRequest page_;
  Running datalabel_hide_;
  bool hiding_ = false;
};

}  // namespace zerov
