#include "OptionsFile.h"

#include "ProjectFile.h"

std::vector<String> ReadOptionTexts(TStream &Stream, int MaxCount)
{
    std::vector<String> Texts;
    try {
        while (int(Texts.size()) < MaxCount)
            Texts.push_back(ReadStringField(Stream));
    } catch (const EStreamError &) {
        // A short or damaged field ends the list; the fields before it stand.
    }
    return Texts;
}

void WriteOptionTexts(TStream &Stream, const std::vector<String> &Texts)
{
    for (const String &Text : Texts)
        WriteStringField(Stream, Text);
}
