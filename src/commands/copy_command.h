// Copying a block into one or many places (command 4).
//
// Source S of h rows by w columns, destination range T: when S has more than
// one column only T's first column is an anchor column, when it has one every
// column of T is; likewise for rows. A source of one row and several
// columns takes every row of T only when T is no wider than S (a line of
// places below each other: A1..M1 to A2..A8000); given a wider block it is
// copied once, to T's corner. Likewise for a source of one column. S is
// copied to every combination of anchor row and anchor column, each copy in
// the order that reads every source cell before it can be overwritten
// (bottom-up when the anchor row lies below S's first row, right-to-left
// likewise). Copying A1 to A1..C3 fills nine cells; A1..B1 to D5..F9 copies
// once, to D5..E5; A1..B1 to D5..D9 five times.
//
// Each cell is copied by CopyCell (formula/reference_adjust.h): format and
// contents, relative references shifted; an empty source position frees the
// destination's cell. Every 32nd cell copied is shown as progress. The
// copied area is recalculated afterwards (in manual mode only the copied
// formulas are evaluated). Stored ranges are not changed by a copy.
//
// A copy whose only place is the source itself (A1..B1 to A1..C20) copies
// nothing and changes nothing: the command beeps.
//
// Errors: 4 when the last copy would end off the sheet (nothing copied) or
// memory runs out (what was copied stays); 5 when global protection is on
// and a cell the copy would change is protected, every one checked before
// anything is copied.
#pragma once

#include <functional>

#include "commands/command_context.h"
#include "commands/structure_change.h"

namespace planix {

class FormulaEngine;

StructureOutcome CopyCells(FormulaEngine& engine, RangeRef source, RangeRef destination,
                           const std::function<void(CellRef)>& progress = {});

// "Copy Cell(s) FROM: " then "Copy Cell(s) TO: ", as Move asks.
MenuAfter CopyCommand(CommandContext& context);  // 4

}  // namespace planix
