# Build settings of the Pdf exporter.
