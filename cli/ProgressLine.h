// A one-line "frame N of M" indicator on standard error, redrawn in place, for the commands that
// work through frames. It shows only when standard error is a terminal: piped or redirected, the
// output stays free of it. The line is ended when the indicator goes.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <unistd.h>

class TProgressLine {
public:
    // Command: the name in front ("render"); Total: the number of frames.
    TProgressLine(std::string Command, size_t Total, bool Show = isatty(2) != 0)
        : FCommand(std::move(Command)), FTotal(Total), FShow(Show)
    {
    }
    ~TProgressLine()
    {
        if (FShown)
            std::fputc('\n', stderr);
    }
    TProgressLine(const TProgressLine &) = delete;
    TProgressLine &operator=(const TProgressLine &) = delete;

    // Frame Number (counted from 1) is being worked on.
    void Show(size_t Number)
    {
        if (!FShow || FTotal == 0)
            return;
        std::fprintf(stderr, "\r%s: frame %zu of %zu\033[K", FCommand.c_str(), Number, FTotal);
        std::fflush(stderr);
        FShown = true;
    }

private:
    std::string FCommand;
    size_t FTotal;
    bool FShow;
    bool FShown = false;
};
