# Build settings of the Xls exporter.
