#pragma once

class QApplication;

// A style sheet's text colour also becomes the colour of placeholder texts, so an empty field's
// hint reads as a value. Once installed on the application, every field the style sheet colours
// draws its placeholder in the text colour at half strength, as the palette does without a
// style sheet. Installing it again changes nothing.
void installPlaceholderTint(QApplication *app);
