/*
 * Hands the kept ranges to the range registry through one callback, registered for the lifetime of
 * the object.
 */
#include "data/data_settings.h"

namespace planix {

DataSettings::DataSettings(RangeRegistry& registry) : registry_(registry) {
  // A new range member needs a visit here, or it will not follow its cells. The callback captures
  // `this`, so the object must stay at its address.
  registration_ = registry_.Register([this](const RangeRegistry::Visitor& visit) {
    visit(sort.data);
    for (SortKey& key : sort.keys) visit(key.range);
    visit(query.input);
    visit(query.output);
    visit(query.criteria);
    visit(what_if.table);
    visit(what_if.input1);
    visit(what_if.input2);
    visit(analysis.regression.x);
    visit(analysis.regression.y);
    visit(analysis.goal_seek.independent);
    visit(analysis.goal_seek.dependent);
  });
}

// Without this the registry would keep a callback into a destroyed object.
DataSettings::~DataSettings() { registry_.Unregister(registration_); }

void DataSettings::Reset() {
  sort = SortSettings{};
  query = QuerySettings{};
  what_if = WhatIfSettings{};
}

}  // namespace planix
