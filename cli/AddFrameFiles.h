// Adding the image files of plakora-cli encode to a frame pipeline, on several threads.
#pragma once

#include "ProgressLine.h"

#include "gif/codec/GIFDocument.h"
#include "gif/codec/ParallelFor.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Adds the images of Files (shown Periods[I] milliseconds each), read by TReader::Load, to
// Pipeline (TFramePipeline or TDifferenceFrames) in order. With Threads above 1 the later images
// are read and turned into frames on that many threads at once, a reader each, and added in order
// afterwards; the frames are the same as with one thread. Progress counts the frames as they are
// done. Raises the error of the first image that fails.
template <class TReader, class TPipeline>
void AddFrameFiles(TPipeline &Pipeline, const std::vector<std::string> &Files, const std::vector<int> &Periods,
                   int Threads, TProgressLine &Progress)
{
    if (Threads <= 1 || Files.size() < 3) {
        TReader Reader;
        for (size_t I = 0; I < Files.size(); ++I) {
            Progress.Show(I + 1);
            Pipeline.AddFrame(Reader.Load(Files[I]), Periods[I]);
        }
        return;
    }
    // Every later frame is the difference against the first, so the first goes in before the rest.
    std::vector<TReader> Readers(static_cast<size_t>(Threads));
    Progress.Show(1);
    Pipeline.AddFrame(Readers[0].Load(Files[0]), Periods[0]);
    const int Later = int(Files.size()) - 1;
    std::vector<std::unique_ptr<TGIFSubImage>> Frames(static_cast<size_t>(Later));
    std::mutex ProgressLock;
    size_t Done = 1;
    ParallelFor(Later, Threads, [&](int I, int Worker) {
        auto &&Image = Readers[size_t(Worker)].Load(Files[size_t(I) + 1]);
        Frames[size_t(I)] = Pipeline.MakeLaterFrame(Image, Periods[size_t(I) + 1]);
        std::lock_guard Guard(ProgressLock);
        Progress.Show(++Done);
    });
    for (std::unique_ptr<TGIFSubImage> &Frame : Frames)
        Pipeline.AppendFrame(std::move(Frame));
}
