#pragma once

// A rectangle of grid cells: rows top..bottom and columns left..right, both
// ends included, counted as the grid counts them (the field is 1..n).
struct CellRect
{
    int top = 1;
    int left = 1;
    int bottom = 1;
    int right = 1;

    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
    bool contains(int row, int column) const
    {
        return row >= top && row <= bottom && column >= left && column <= right;
    }

    friend bool operator==(const CellRect &, const CellRect &) = default;
};
