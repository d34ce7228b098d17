// Drops files on a window through the X server, as a file manager does:
//
//     xdnd_drop WINDOW X Y PATH...
//
// WINDOW is the X window (decimal or 0x hex) that must lie under the point
// X, Y of the screen; the paths are absolute. Ends with 0 once the target
// has finished the drop, printing the action it says it performed; with 1
// and the reason when the drag fails or takes longer than 20 s.
#include <poll.h>

#include <chrono>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "support/xdnd_source.hpp"

int main(int argc, char** argv) {
    if (argc < 5) {
        std::cerr << "usage: xdnd_drop WINDOW X Y PATH...\n";
        return 2;
    }
    try {
        const unsigned long window = std::stoul(argv[1], nullptr, 0);
        const std::vector<std::string> paths(argv + 4, argv + argc);
        mde::testing::XdndSource source(paths, std::stoi(argv[2]), std::stoi(argv[3]), window);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!source.step()) {
            if (std::chrono::steady_clock::now() > deadline) {
                std::cerr << "xdnd_drop: the drop did not end within 20 s\n";
                return 1;
            }
            pollfd connection{source.connection_fd(), POLLIN, 0};
            poll(&connection, 1, 100);
        }
        if (!source.finished()) {
            std::cerr << "xdnd_drop: " << source.failure() << '\n';
            return 1;
        }
        std::cout << source.action() << '\n';
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "xdnd_drop: " << e.what() << '\n';
        return 1;
    }
}
