#pragma once

#include <cstdint>

// The field is n x n cells with n from 1 to MaxCellsPerRow.
constexpr int MaxCellsPerRow = 100;

// The field size that a number typed as the size gives: above the maximum or
// negative means the maximum; 0 stays 0 (and cannot be drawn).
constexpr int fieldSizeFromNumber(std::int32_t number)
{
    return (number > MaxCellsPerRow || number < 0) ? MaxCellsPerRow : number;
}

// Edge of one cell on a square surface of the given height: height / n,
// halves to the even neighbour. Throws DivisionByZeroError for n = 0.
unsigned cellSizeFor(int surfaceHeight, int cellsPerRow);
