// Times two programs as whole processes, started alternately so that both see
// the same machine, and prints each one's median and their ratio.
// Usage: spawn_pair RUNS PROGRAM [ARG]... --- PROGRAM [ARG]...
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

// Returns the wall time in milliseconds from just before the spawn until the child has been
// reaped. A program that cannot start, is killed or exits with a nonzero status ends the whole
// comparison, so no failed run gets into a median.
static double RunOnce(char** argv, posix_spawn_file_actions_t* quiet) {
    struct timespec start, end;
    clock_gettime(CLOCK_MONOTONIC, &start);
    pid_t pid;
    if (posix_spawnp(&pid, argv[0], quiet, NULL, argv, environ) != 0) {
        fprintf(stderr, "spawn_pair: cannot start %s\n", argv[0]);
        exit(1);
    }
    int status;
    waitpid(pid, &status, 0);
    clock_gettime(CLOCK_MONOTONIC, &end);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        fprintf(stderr, "spawn_pair: %s failed\n", argv[0]);
        exit(1);
    }
    // The nanosecond part may be negative and still adds up: from 1.9 s to 2.1 s gives 1000 - 800
    // = 200 ms.
    return (double)(end.tv_sec - start.tv_sec) * 1e3 + (double)(end.tv_nsec - start.tv_nsec) / 1e6;
}

static int Compare(const void* a, const void* b) {
    const double x = *(const double*)a, y = *(const double*)b;
    // Returning x - y as an int would turn 1.5 against 1.2 into 0, that is, equal; the two
    // comparisons give 1.
    return (x > y) - (x < y);
}

// Sorts the caller's array in place and needs n of at least 1. With n = 5 it takes times[2], with
// n = 4 the mean of times[1] and times[2].
static double Median(double* times, int n) {
    qsort(times, (size_t)n, sizeof *times, Compare);
    return n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
}

int main(int argc, char** argv) {
    int split = 2;
    while (split < argc && strcmp(argv[split], "---") != 0) ++split;
    const int runs = argc > 1 ? atoi(argv[1]) : 0;
    // split == 2 means the first command is empty; split >= argc - 1 means the separator is absent
    // or nothing follows it.
    if (runs < 1 || split == 2 || split >= argc - 1) {
        fprintf(stderr, "usage: spawn_pair RUNS PROGRAM [ARG]... --- PROGRAM [ARG]...\n");
        return 2;
    }
    // Ends the first command's argument list; the second one already ends at argv[argc], which is
    // NULL.
    argv[split] = NULL;
    char** first = argv + 2;
    char** second = argv + split + 1;
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    double* a = malloc(sizeof(double) * (size_t)runs);
    double* b = malloc(sizeof(double) * (size_t)runs);
    // Twenty pairs go unrecorded, so that the cost of first loading the programs from disk stays
    // out of the figures.
    for (int i = 0; i < 20; ++i) {
        RunOnce(first, &quiet);
        RunOnce(second, &quiet);
    }
    for (int i = 0; i < runs; ++i) {
        a[i] = RunOnce(first, &quiet);
        b[i] = RunOnce(second, &quiet);
    }
    const double ma = Median(a, runs), mb = Median(b, runs);
    printf("%-40s median %.3f ms\n", first[0], ma);
    printf("%-40s median %.3f ms\n", second[0], mb);
    printf("ratio: the first takes %.2f times as long as the second\n", ma / mb);
    return 0;
}
