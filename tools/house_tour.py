#!/usr/bin/env python3
"""One screenshot per room of the house and its mean brightness: see tools/house/tour.py."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from house.tour import main  # noqa: E402

if __name__ == "__main__":
    sys.exit(main())
