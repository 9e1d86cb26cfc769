// A stand-in for the image decoder program, for what no image reaches past the real one's
// checks: a decoder that an image has made spin, grow, wait or write too much. Its input says
// what it does, so that one program serves a queue of such decodes:
//
//   picture              writes a 1 x 1 picture, as the real program does
//   spin SECONDS         uses that much processor time, then writes the picture
//   allocate MIB         makes that much memory its own (every page written), then writes the
//                        picture
//   hold FILE            writes its process id to FILE, then waits for ever
//   flood                writes a picture's header and then bytes without end
//   complain             writes 64 MiB to its error output on one line, then the picture
//   large FILE           writes the header of a 1024 x 1024 picture, creates FILE, then writes
//                        the picture's pixels (far more than a pipe holds: it waits for its
//                        reader)
//   drip MILLISECONDS    writes the header of a 1024 x 1024 picture, then a byte of its pixels
//                        at that interval, for ever
//   linger               writes a 1 x 1 picture, then waits for ever without ending
//   await FILE           waits until FILE exists, then writes a 1 x 1 picture
//
// Anything else: exits with 1, writing nothing, as the real program does for no picture.

#include "app/imagedecoder/DecodedImageMessage.h"

#include <QImage>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

void write(const QByteArray& bytes, std::FILE* stream)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

int writePicture()
{
    QImage pixel(1, 1, DecodedImageMessage::kFormat);
    pixel.fill(Qt::red);
    write(DecodedImageMessage::of(pixel), stdout);
    return 0;
}

constexpr int kLargeSide = 1024;

QByteArray largeHeader()
{
    return DecodedImageMessage::headerOf(QSize(kLargeSide, kLargeSide));
}

// The pixels of a large red picture, a row at a time: as cheap to write as they can be.
void writeLargePixels()
{
    QImage row(kLargeSide, 1, DecodedImageMessage::kFormat);
    row.fill(Qt::red);
    const QByteArray pixels(reinterpret_cast<const char*>(row.constBits()), row.sizeInBytes());
    for (int y = 0; y < kLargeSide; ++y)
        write(pixels, stdout);
}

double processorSeconds()
{
    return double(std::clock()) / CLOCKS_PER_SEC;
}

} // namespace

int main()
{
    const std::string input((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    std::istringstream words(input);
    std::string command;
    words >> command;
    if (command == "picture")
        return writePicture();
    if (command == "spin") {
        double seconds = 0;
        words >> seconds;
        volatile unsigned long sum = 0;
        while (processorSeconds() < seconds)
            for (int i = 0; i < 1000000; ++i)
                sum = sum + unsigned(i);
        return writePicture();
    }
    if (command == "allocate") {
        size_t mebibytes = 0;
        words >> mebibytes;
        std::vector<char> memory((mebibytes + 1) << 20, '\1');
        return memory[memory.size() / 2] == '\1' ? writePicture() : 1;
    }
    if (command == "hold") {
        std::string file;
        words >> file;
        std::ofstream(file) << ::getpid() << '\n';
        for (;;)
            std::this_thread::sleep_for(std::chrono::hours(1));
    }
    if (command == "flood") {
        write(DecodedImageMessage::headerOf(QSize(1, 1)), stdout);
        const QByteArray bytes(64 * 1024, 'x');
        for (;;)
            write(bytes, stdout);
    }
    if (command == "complain") {
        const QByteArray piece(64 * 1024, 'y');
        for (int i = 0; i < 1024; ++i)
            write(piece, stderr);
        return writePicture();
    }
    if (command == "large") {
        std::string file;
        words >> file;
        write(largeHeader(), stdout);
        std::ofstream(file) << ::getpid() << '\n';
        writeLargePixels();
        return 0;
    }
    if (command == "drip") {
        int milliseconds = 0;
        words >> milliseconds;
        write(largeHeader(), stdout);
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
            write(QByteArray(1, '\0'), stdout);
        }
    }
    if (command == "linger") {
        writePicture();
        for (;;)
            std::this_thread::sleep_for(std::chrono::hours(1));
    }
    if (command == "await") {
        std::string file;
        words >> file;
        while (!std::ifstream(file))
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return writePicture();
    }
    return 1;
}
