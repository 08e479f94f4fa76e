#pragma once

#include "view/colours.h"

class TColourBox;
class TForm1;
class TLargeView;

// What assistive technology is told of the main window's controls beyond
// what they show. Check boxes, buttons and the read-outs speak their
// captions; edits are named by their labels, colour boxes by their label and
// colour, and the views without text by what they show.

// Makes the interfaces of the program's own controls known; call before any
// of them is created. Installs them once however often it is called.
void installAccessibleInterfaces();

// Names and describes the controls of `form`, which must have been created.
// The field's description is worked out from `form` whenever asked, so
// `form` must outlive its surface.
void describeControls(TForm1 &form);

// Names and describes the large view's field as the main window's: the
// same description, with the large view's own cursor. `form` and `view` must
// outlive the view's field.
void describeLargeView(const TForm1 &form, TLargeView &view);

// "Lebewesen: Grün": the box's label and the colour it stands for, the
// window colour for box 1, which itself keeps the look of an edit.
void nameColourBox(const TForm1 &form, TColourBox *box, TColor colour);
