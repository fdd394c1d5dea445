// Every range the sheet keeps outside its cells (settings ranges, print and
// graph ranges, range names, the running macro's range) is reachable from
// here, so that insert, delete, move and copy adjust all of them in one walk.
// An owner registers a function that hands each of its ranges, by reference,
// to the visitor it is given; it unregisters before it goes away.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "store/cell_ref.h"

namespace planix {

class RangeRegistry {
 public:
  using Visitor = std::function<void(RangeRef& range)>;
  using Owner = std::function<void(const Visitor& visit)>;

  int Register(Owner owner) {
    owners_.emplace_back(next_id_, std::move(owner));
    return next_id_++;
  }
  void Unregister(int id) {
    std::erase_if(owners_, [id](const auto& entry) { return entry.first == id; });
  }
  // Calls `visit` on every registered range, owner by owner in registration
  // order. A range whose first column is -1 is unset and is skipped.
  void ForEach(const Visitor& visit) const {
    for (const auto& [id, owner] : owners_) {
      owner([&visit](RangeRef& range) {
        if (range.first_column >= 0) visit(range);
      });
    }
  }

 private:
  std::vector<std::pair<int, Owner>> owners_;
  int next_id_ = 1;
};

}  // namespace planix
